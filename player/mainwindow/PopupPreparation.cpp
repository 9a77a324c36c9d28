// What the popup menus show each time they open.
#include "TmainFrm.h"

#include "MainImages.h"
#include "PlayContentMenus.h"
#include "interfaces/ListWindowInterface.h"
#include "interfaces/SongTextInterface.h"
#include "mediadata/Favourites.h"
#include "playback/PlaybackController.h"
#include "sound/TMixer.h"
#include "ui_TmainFrm.h"

#include <QCursor>
#include <QMenu>

namespace {

// A window that does not exist counts as not visible.
bool visible(const QWidget *window)
{
    return window && window->isVisible();
}

} // namespace

void TmainFrm::PopupMenu1Popup()
{
    // The check marks and texts are refreshed each time the menu opens, from the state at that
    // moment.
    setMenuIcons();
    const MainMenus &m = m_menus;
    m.N10->setChecked(MainFormShown);
    m.N13->setChecked(AutoPlay);
    const QString eject = m_ui->ejectbtn->toolTip();
    m.N14->setText(eject);
    // N14 takes the eject button's tooltip as its text, and its icon is chosen by comparing that
    // text.
    m.N14->setIcon(m_images->image(eject == QStringLiteral("弹开光驱") ? MainImages::EjectOpen
                                                                       : MainImages::EjectClose));
    m.L1->setChecked(visible(listWindow()));
    m.C1->setChecked(visible(m_links.videoSettings));
    m.S2->setChecked(visible(audioWindow()));
    // The model is read rather than the menu's actions, since a menu's actions are made only when
    // it opens.
    m.mplayMenu->menuAction()->setVisible(!playContent(m.mplayMenu).model().isEmpty());
}

void TmainFrm::SpeedButton5Click()
{
    const QPoint at = QCursor::pos();
    // The menu opens 5 pixels below the cursor; PopupMenu2Popup checks the button, and it is
    // unchecked after openPopup returns.
    openPopup(m_menus.PopupMenu2, at + QPoint(0, 5));
    m_ui->SpeedButton5->setChecked(false);
}

void TmainFrm::PopupMenu2Popup()
{
    m_ui->SpeedButton5->setChecked(true);
}

void TmainFrm::PopupMenu3Popup()
{
    const MainMenus &m = m_menus;
    Ui::TmainFrm &ui = *m_ui;
    if (queryFullScreen)
        FullScreen = queryFullScreen();
    m.N6->setChecked(m_mixer && m_mixer->GetXMute());
    // N7 can be used only while a video or full-screen window is visible; otherwise it is disabled
    // and its check mark left unchanged.
    if (visible(m_playback->videoWindow()) || visible(m_playback->fullScreenWindow())) {
        m.N7->setEnabled(true);
        m.N7->setChecked(FullScreen);
    } else {
        m.N7->setEnabled(false);
    }
    m.MenuItem1->setEnabled(ui.stepbtn->isEnabled());
    m.MenuItem2->setEnabled(ui.backbtn->isEnabled());
    m.MenuItem3->setEnabled(ui.prevbtn->isEnabled());
    m.N4->setEnabled(ui.nextbtn->isEnabled());

    // The lyrics entry: songs and other library entries have texts, and so do favourites
    // that came from the library; plain files and addresses have none.
    const int source = m_links.list ? m_links.list->playSource() : 0;
    QString libraryName;
    if (source == 1 && m_playback->videoWindow())
        libraryName = Favourites::StripLibraryMarks(m_playback->currentTitle());
    // A song with a lyrics file beside it has its lyrics wherever it was played from.
    const bool lyricsBeside =
        m_links.songText && m_links.songText->HasLyricsBeside(m_playback->currentFile());
    // For example, source 1 with no video window leaves libraryName empty, so N17 is hidden unless
    // a lyrics file lies beside the current file.
    if (source <= 1 && libraryName.isEmpty() && !lyricsBeside) {
        m.N17->setVisible(false);
        return;
    }
    m.N17->setVisible(true);
    // The first caption is used when a lyrics file is beside the current file or the source's
    // decimal digits contain "22" (22, 122 or 220); otherwise a source below 2 takes the second
    // caption and every other source the third.
    if (lyricsBeside || QString::number(source).contains(QStringLiteral("22")))
        m.N17->setText(QStringLiteral("歌词..."));
    else if (source < 2)
        m.N17->setText(QStringLiteral("歌词/简介..."));
    else
        m.N17->setText(QStringLiteral("简介..."));
}
