/*
 * Passes the sound windows' requests on to three collaborators kept as plain pointers: the main
 * window interface (widget, picture, menus, mixer, button states), the main settings (order, loop
 * and tip flags) and the playback controller (its state fields and engine calls). Any of the three
 * may be null, and every method then does nothing or returns a fallback: 0, null, an empty
 * picture, false, a loop count of 1, a rate of 1.0, or the controller's no-device text. Setters of
 * plain fields only write the field; taking effect goes through separate calls such as
 * applyChannelMode and loopCountChanged.
 */
#include "SoundWindowsHost.h"

#include "interfaces/MainWindowInterface.h"
#include "mainwindow/MainSettings.h"
#include "playback/PlaybackController.h"
#include "playback/PlaybackState.h"

#include <QPixmap>

SoundWindowsHost::SoundWindowsHost(MainWindowInterface *main, MainSettings *settings,
                                   PlaybackController *playback)
    : m_main(main), m_settings(settings), m_playback(playback)
{
}

QWidget *SoundWindowsHost::mainWindow() const
{
    return m_main ? m_main->mainWidget() : nullptr;
}

int SoundWindowsHost::skinMode() const
{
    return m_settings ? m_settings->SkinMode : 0;
}

QPixmap SoundWindowsHost::backgroundPicture() const
{
    return m_main ? m_main->builtInBackground() : QPixmap();
}

void SoundWindowsHost::openPlayerMenu(const QPoint &screenPoint)
{
    if (m_main)
        m_main->openMainMenu(screenPoint);
}

void SoundWindowsHost::openPlaybackMenu(const QPoint &screenPoint)
{
    if (m_main)
        m_main->openPlaybackMenu(screenPoint);
}

void SoundWindowsHost::sideWindowClosed(QWidget *window)
{
    if (m_main)
        m_main->soundWindowClosed(window);
}

// The window argument is ignored: minimizing any side window sends the whole player to the tray
// through the main window.
void SoundWindowsHost::minimizeRequested(QWidget *)
{
    if (m_main)
        m_main->minimizeToTray();
}

int SoundWindowsHost::engineKind() const
{
    return m_playback ? m_playback->state().EngineKind : 0;
}

int SoundWindowsHost::channelMode() const
{
    return m_playback ? m_playback->state().ChannelMode : 0;
}

// Only the stored field changes and the engine is not told; applyChannelMode is the call that goes
// through the controller's SetChannelMode.
void SoundWindowsHost::setChannelModeField(int mode)
{
    if (m_playback)
        m_playback->state().ChannelMode = mode;
}

TMixer *SoundWindowsHost::mixer() const
{
    return m_main ? m_main->Mixer1() : nullptr;
}

bool SoundWindowsHost::playButtonDown() const
{
    return m_main && m_main->playButtonDown();
}

bool SoundWindowsHost::fastButtonDown() const
{
    return m_main && m_main->fastButtonDown();
}

// Falls back to 1, not 0 as the other integer reads do.
int SoundWindowsHost::loopCount() const
{
    return m_playback ? m_playback->state().LoopCount : 1;
}

// Writes the state field only; loopCountChanged then has the controller show and apply the new
// count.
void SoundWindowsHost::setLoopCount(int count)
{
    if (m_playback)
        m_playback->state().LoopCount = count;
}

bool SoundWindowsHost::orderPlay() const
{
    return m_settings && m_settings->OrderPlay;
}

void SoundWindowsHost::setOrderPlay(bool on)
{
    if (m_settings)
        m_settings->OrderPlay = on;
}

bool SoundWindowsHost::loopPlay() const
{
    return m_settings && m_settings->LoopPlay;
}

void SoundWindowsHost::setLoopPlay(bool on)
{
    if (m_settings)
        m_settings->LoopPlay = on;
}

bool SoundWindowsHost::autoVideo() const
{
    return m_playback && m_playback->state().AutoVideo;
}

void SoundWindowsHost::setAutoVideo(bool on)
{
    if (m_playback)
        m_playback->state().AutoVideo = on;
}

bool SoundWindowsHost::autoTip() const
{
    return m_settings && m_settings->AutoTip;
}

void SoundWindowsHost::setAutoTip(bool on)
{
    if (m_settings)
        m_settings->AutoTip = on;
}

void SoundWindowsHost::applyChannelMode(int mode)
{
    if (m_playback)
        m_playback->SetChannelMode(mode);
}

void SoundWindowsHost::loopCountChanged(QObject *)
{
    // Not the picture itself: it does not toggle, it shows LoopCount and applies it.
    if (m_playback)
        m_playback->LoopImageClick(false);
}

void SoundWindowsHost::setWmpBalance(int balance)
{
    if (m_playback)
        m_playback->setWmpBalance(balance);
}

// Without a controller the rate reads as 1.0, the normal playing speed.
double SoundWindowsHost::wmpRate() const
{
    return m_playback ? m_playback->wmpRate() : 1.0;
}

void SoundWindowsHost::setWmpRate(double rate)
{
    if (m_playback)
        m_playback->setWmpRate(rate);
}

// Without a controller the caller gets the no-device text as its reply, the same text mciSetSpeed
// returns.
QString SoundWindowsHost::mciSetAudio(int request, int value)
{
    return m_playback ? m_playback->mciSetAudio(request, value)
                      : PlaybackController::NoMciDeviceText;
}

QString SoundWindowsHost::mciSetSpeed(int thousandths)
{
    return m_playback ? m_playback->mciSetSpeed(thousandths) : PlaybackController::NoMciDeviceText;
}
