#pragma once

#include "PlayerWindows.h"
#include "sound/SoundHost.h"

// The sound windows' view of the player: the main window's fields and menus, the playback
// controller's commands and the engines of the video window. Lives as long as the windows.
class SoundWindowsHost : public SoundHost
{
public:
    explicit SoundWindowsHost(const PlayerWindows &windows) : m_windows(windows) {}

    QWidget *mainWindow() const override;
    int skinMode() const override;
    QPixmap backgroundPicture() const override;
    bool backgroundStretched() const override;
    void openPlayerMenu(const QPoint &screenPoint) override;
    void openPlaybackMenu(const QPoint &screenPoint) override;
    void sideWindowClosed(QWidget *window) override;
    void minimizeRequested(QWidget *window) override;

    int engineKind() const override;
    int channelMode() const override;
    void setChannelModeField(int mode) override;
    TMixer *mixer() const override;
    bool playButtonDown() const override;
    bool fastButtonDown() const override;

    int loopCount() const override;
    void setLoopCount(int count) override;
    bool orderPlay() const override;
    void setOrderPlay(bool on) override;
    bool loopPlay() const override;
    void setLoopPlay(bool on) override;
    bool autoVideo() const override;
    void setAutoVideo(bool on) override;
    bool autoTip() const override;
    void setAutoTip(bool on) override;

    void applyChannelMode(int mode) override;
    void loopCountChanged(QObject *sender) override;
    void setWmpBalance(int balance) override;
    double wmpRate() const override;
    void setWmpRate(double rate) override;
    QString mciSetAudio(int request, int value) override;
    QString mciSetSpeed(int thousandths) override;

private:
    PlayerWindows m_windows;
};
