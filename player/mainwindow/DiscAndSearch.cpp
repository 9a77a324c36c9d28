// The main window's side of the media search and the disc commands: its buttons and entries
// call the search library through SearchInterface, and it serves that library as its
// MediaHost (the play list, the play-content menus, playback and the eject button's face).
#include "TmainFrm.h"

#include "MainImages.h"
#include "PlayContentMenus.h"
#include "interfaces/ListWindowInterface.h"
#include "interfaces/SearchInterface.h"
#include "mediadata/PlayList.h"
#include "playback/PlaybackController.h"
#include "ui_TmainFrm.h"

#include <QAction>
#include <QTimer>

void TmainFrm::wireSearch()
{
    SearchInterface *search = m_links.search;
    const MainMenus &m = m_menus;
    Ui::TmainFrm &ui = *m_ui;
    drivesChanged(search ? search->cdDrives() : QStringList());
    for (QAction *entry : {m.P2, m.N12, m.N13})
        entry->setEnabled(search);
    ui.SpeedButton4->setEnabled(search);
    ui.SpeedButton6->setEnabled(search);
    if (!search)
        return;
    // The disc scan runs from the start while AutoPlay is on; its re-arming timer always.
    if (AutoPlay)
        Timer2->start();
    Timer3->start();
}

void TmainFrm::SpeedButton6Click()
{
    if (m_links.search)
        m_links.search->searchAndPlay();
}

void TmainFrm::SpeedButton4Click()
{
    if (m_links.search)
        m_links.search->playDisc();
}

void TmainFrm::ejectbtnClick()
{
    if (m_links.search)
        m_links.search->ejectOrClose();
}

void TmainFrm::N14Click()
{
    pressButton(m_ui->ejectbtn);
}

void TmainFrm::N13Click()
{
    if (m_links.search)
        m_links.search->switchAutoPlay();
}

PlayList &TmainFrm::playList()
{
    if (m_links.list)
        return m_links.list->playList();
    // Without a list window (a window test) the commands still have a list to work on.
    if (!m_spareList)
        m_spareList = std::make_unique<PlayList>();
    return *m_spareList;
}

void TmainFrm::clearPlayMenus(bool both)
{
    ClearPlayMenu(m_menus.playMenu);
    if (both)
        ClearPlayMenu(m_menus.mplayMenu);
}

void TmainFrm::addFoundToPlayMenus(const QString &folder, const QString &name)
{
    // Both menus group alike: mplayMenu sees the MenuFolder that playMenu saw.
    const QString before = MenuFolder;
    AddGroupedPlayMenuItem(folder, name, m_menus.playMenu);
    MenuFolder = before;
    AddGroupedPlayMenuItem(folder, name, m_menus.mplayMenu);
}

QString TmainFrm::currentFile() const
{
    return m_playback->currentFile();
}

bool TmainFrm::enginePlaying() const
{
    return m_playback->AnyEnginePlaying();
}

bool TmainFrm::discScanSeesPlayback() const
{
    return m_playback->DiscScanSeesPlayback();
}

QString TmainFrm::ejectHint() const
{
    return m_ui->ejectbtn->toolTip();
}

void TmainFrm::drivesChanged(const QStringList &roots)
{
    CdDrives = roots;
    m_ui->ejectbtn->setEnabled(!CdDrives.isEmpty());
    m_menus.N14->setEnabled(!CdDrives.isEmpty());
}

void TmainFrm::setEjectFace(int image, const QString &hint)
{
    m_ui->ejectbtn->setIcon(
        m_images->image(image == 0 ? MainImages::EjectClose : MainImages::EjectOpen));
    setHint(m_ui->ejectbtn, hint);
}
