#include "SoundWindowsHost.h"

#include "MciEngine.h"
#include "WmpEngine.h"
#include "mainwindow/TmainFrm.h"
#include "playback/PlaybackController.h"
#include "playback/TdisplayFrm.h"
#include "sound/TaudiosetFrm.h"
#include "sound/TvideosetFrm.h"
#include "ui_TmainFrm.h"

#include <QLabel>
#include <QPixmap>
#include <QToolButton>

namespace {

// What an MCI command answers when no MCI device is open.
const QString NoDeviceText = QStringLiteral("设备未打开。");

} // namespace

QWidget *SoundWindowsHost::mainWindow() const
{
    return m_windows.mainFrm;
}

int SoundWindowsHost::skinMode() const
{
    return m_windows.mainFrm->SkinMode;
}

QPixmap SoundWindowsHost::backgroundPicture() const
{
    return m_windows.mainFrm->controls().Image1->pixmap();
}

bool SoundWindowsHost::backgroundStretched() const
{
    return m_windows.mainFrm->controls().Image1->hasScaledContents();
}

void SoundWindowsHost::openPlayerMenu(const QPoint &screenPoint)
{
    TmainFrm *main = m_windows.mainFrm;
    main->openPopup(main->menus().PopupMenu1, screenPoint);
}

void SoundWindowsHost::openPlaybackMenu(const QPoint &screenPoint)
{
    TmainFrm *main = m_windows.mainFrm;
    main->openPopup(main->menus().PopupMenu3, screenPoint);
}

void SoundWindowsHost::sideWindowClosed(QWidget *window)
{
    Ui::TmainFrm &ui = m_windows.mainFrm->controls();
    if (window == m_windows.audiosetFrm)
        ui.SpeedButton11->setChecked(false);
    else if (window == m_windows.videosetFrm)
        ui.SpeedButton9->setChecked(false);
}

void SoundWindowsHost::minimizeRequested(QWidget *)
{
    // A side window minimized hides the player to the tray, as the main window's does.
    m_windows.mainFrm->SpeedButton7Click();
}

int SoundWindowsHost::engineKind() const
{
    return m_windows.mainFrm->EngineKind;
}

int SoundWindowsHost::channelMode() const
{
    return m_windows.mainFrm->ChannelMode;
}

void SoundWindowsHost::setChannelModeField(int mode)
{
    m_windows.mainFrm->ChannelMode = mode;
}

TMixer *SoundWindowsHost::mixer() const
{
    return m_windows.mainFrm->Mixer1();
}

bool SoundWindowsHost::playButtonDown() const
{
    return m_windows.mainFrm->controls().playbtn->isChecked();
}

bool SoundWindowsHost::fastButtonDown() const
{
    return m_windows.mainFrm->controls().fastbtn->isChecked();
}

int SoundWindowsHost::loopCount() const
{
    return m_windows.mainFrm->LoopCount;
}

void SoundWindowsHost::setLoopCount(int count)
{
    m_windows.mainFrm->LoopCount = count;
}

bool SoundWindowsHost::orderPlay() const
{
    return m_windows.mainFrm->OrderPlay;
}

void SoundWindowsHost::setOrderPlay(bool on)
{
    m_windows.mainFrm->OrderPlay = on;
}

bool SoundWindowsHost::loopPlay() const
{
    return m_windows.mainFrm->LoopPlay;
}

void SoundWindowsHost::setLoopPlay(bool on)
{
    m_windows.mainFrm->LoopPlay = on;
}

bool SoundWindowsHost::autoVideo() const
{
    return m_windows.mainFrm->AutoVideo;
}

void SoundWindowsHost::setAutoVideo(bool on)
{
    m_windows.mainFrm->AutoVideo = on;
}

bool SoundWindowsHost::autoTip() const
{
    return m_windows.mainFrm->AutoTip;
}

void SoundWindowsHost::setAutoTip(bool on)
{
    m_windows.mainFrm->AutoTip = on;
}

void SoundWindowsHost::applyChannelMode(int mode)
{
    m_windows.mainFrm->SetChannelMode(mode);
}

void SoundWindowsHost::loopCountChanged(QObject *sender)
{
    m_windows.mainFrm->playback().LoopImageClick(sender);
}

void SoundWindowsHost::setWmpBalance(int balance)
{
    if (WmpEngine *engine = m_windows.displayFrm->Velmaris1)
        engine->settings().setBalance(balance);
}

double SoundWindowsHost::wmpRate() const
{
    WmpEngine *engine = m_windows.displayFrm->Velmaris1;
    return engine ? engine->settings().rate() : 1.0;
}

void SoundWindowsHost::setWmpRate(double rate)
{
    if (WmpEngine *engine = m_windows.displayFrm->Velmaris1)
        engine->settings().setRate(rate);
}

QString SoundWindowsHost::mciSetAudio(int request, int value)
{
    MciEngine *engine = m_windows.displayFrm->MediaPlayer1;
    return engine ? engine->setAudio(request, value) : NoDeviceText;
}

QString SoundWindowsHost::mciSetSpeed(int thousandths)
{
    MciEngine *engine = m_windows.displayFrm->MediaPlayer1;
    return engine ? engine->setSpeed(thousandths) : NoDeviceText;
}
