// What the list window asks of the main window: the play-content menu, the button refresh,
// playing, the main menu, the open dialog's filter and dropped files. Each does nothing while
// no main window is wired.
#include "TlstFrm.h"

#include "Dialogs.h"
#include "mediadata/PlayList.h"
#include "mainwindow/DroppedFiles.h"
#include "mainwindow/PlayContentMenus.h"
#include "mainwindow/TmainFrm.h"
#include "ui_TlstFrm.h"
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

// When the play-content menu already holds exactly the play list's flat entries, in order,
// the commands change only what differs, so the actions of a menu opened before are kept
// (freeing many thousands of them is slow); the result is what a rebuild gives, check marks
// cleared included.
bool TlstFrm::playMenuMirrorsPlayList() const
{
    const TmainFrm *main = m_windows.mainFrm;
    const PlayMenuModel &entries = main->playContent(main->menus().playMenu).model();
    const QList<PlayMenuModel::Item> &items = entries.items();
    if (items.size() != m_playList->count())
        return false;
    for (int i = 0; i < items.size(); ++i) {
        const PlayMenuModel::Item &item = items.at(i);
        if (item.isFolder || item.files.constFirst().path != m_playList->at(i))
            return false;
    }
    return true;
}

void TlstFrm::uncheckPlayMenu()
{
    TmainFrm *main = m_windows.mainFrm;
    main->playContent(main->menus().playMenu).uncheckAll();
}

void TlstFrm::rebuildPlayMenu()
{
    if (m_windows.mainFrm && playMenuMirrorsPlayList()) {
        uncheckPlayMenu();
        return;
    }
    clearPlayMenu();
    for (const QString &entry : m_playList->entries())
        addToPlayMenu(entry);
}

bool TlstFrm::removeFromPlayMenu(const QList<int> &rows)
{
    TmainFrm *main = m_windows.mainFrm;
    if (!main)
        return true;
    if (!playMenuMirrorsPlayList())
        return false;
    main->playContent(main->menus().playMenu).removeRows(rows);
    uncheckPlayMenu();
    return true;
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

void TlstFrm::FormShow()
{
    // In the built-in look the toolbar strip wears the main window's background picture; the
    // skinned look paints it itself. There is no system menu to empty on this platform.
    const TmainFrm *main = m_windows.mainFrm;
    if (main && main->SkinMode == 0) {
        const QPixmap picture = main->controls().Image1->pixmap();
        if (!picture.isNull()) {
            QPalette palette = ui->ControlBar1->palette();
            palette.setBrush(QPalette::Window,
                             QBrush(picture.scaled(ui->ControlBar1->size(), Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation)));
            ui->ControlBar1->setPalette(palette);
            ui->ControlBar1->setAutoFillBackground(true);
        }
    }
    DockUnderMain();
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
