// What the list window asks of the main window: the play-content menu, the button refresh,
// playing, the main menu and dropped files. Each does nothing while no main window is wired.
// The main window's menus and button refresh are being built; until they exist, entries are
// appended to the play-content menu and nothing else is asked of it.
#include "TlstFrm.h"

#include "PlayList.h"
#include "mainwindow/TmainFrm.h"

void TlstFrm::clearPlayMenu() {}

void TlstFrm::addToPlayMenu(const QString &path)
{
    if (TmainFrm *main = m_windows.mainFrm)
        main->AddPlayMenuItem(path);
}

void TlstFrm::rebuildPlayMenu()
{
    clearPlayMenu();
    for (const QString &entry : m_playList->entries())
        addToPlayMenu(entry);
}

void TlstFrm::updateButtons() {}

bool TlstFrm::playMedia(const QString &path, const QString &title)
{
    TmainFrm *main = m_windows.mainFrm;
    return main && main->PlayMedia(path, title);
}

void TlstFrm::openMainMenu(const QPoint &) {}

void TlstFrm::forwardDrop(const QStringList &) {}

void TlstFrm::SpeedButton10Click() {}

void TlstFrm::SpeedButton11Click()
{
    hide();
}
