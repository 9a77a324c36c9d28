// What the list window asks of the main window: the play-content menu, the button refresh,
// playing, the main menu, the open dialog's filter and dropped files. Each does nothing while
// no main window is wired.
#include "TlstFrm.h"

#include "Dialogs.h"
#include "PlayList.h"
#include "mainwindow/DroppedFiles.h"
#include "mainwindow/TmainFrm.h"
#include "ui_TmainFrm.h"

#include <QMenu>

void TlstFrm::clearPlayMenu()
{
    if (TmainFrm *main = m_windows.mainFrm)
        main->ClearPlayMenu(main->menus().playMenu);
}

void TlstFrm::addToPlayMenu(const QString &path)
{
    if (TmainFrm *main = m_windows.mainFrm)
        main->AddPlayMenuItem(path, main->menus().playMenu);
}

void TlstFrm::rebuildPlayMenu()
{
    clearPlayMenu();
    for (const QString &entry : m_playList->entries())
        addToPlayMenu(entry);
}

void TlstFrm::updateButtons()
{
    if (TmainFrm *main = m_windows.mainFrm)
        main->UpdateButtons();
}

bool TlstFrm::playMedia(const QString &path, const QString &title)
{
    TmainFrm *main = m_windows.mainFrm;
    return main && main->PlayMedia(path, title);
}

void TlstFrm::openMainMenu(const QPoint &globalPos)
{
    if (TmainFrm *main = m_windows.mainFrm)
        main->openPopup(main->menus().PopupMenu1, globalPos);
}

void TlstFrm::forwardDrop(const QStringList &paths)
{
    if (TmainFrm *main = m_windows.mainFrm)
        main->AcceptDroppedFiles(paths);
}

QString TlstFrm::openFilter() const
{
    const TmainFrm *main = m_windows.mainFrm;
    return main ? main->OpenFilter : DroppedFiles::DefaultOpenFilter;
}

QStringList TlstFrm::askForListFile(const QString &title, const QString &filter)
{
    // The main window's open dialog takes the list-file filter while it is open; a drop that
    // arrives meanwhile is checked against it, as always.
    TmainFrm *main = m_windows.mainFrm;
    const QString remembered = main ? main->OpenFilter : QString();
    if (main)
        main->OpenFilter = filter;
    const QStringList files = Dialogs::provider().openFiles(this, title, filter, QString(), false);
    if (main)
        main->OpenFilter = remembered;
    return files;
}

void TlstFrm::SpeedButton10Click()
{
    openMainMenu(QPoint(x() + 5, y() + 20));
}

void TlstFrm::SpeedButton11Click()
{
    hide();
    if (TmainFrm *main = m_windows.mainFrm)
        main->controls().SpeedButton10->setChecked(false);
}
