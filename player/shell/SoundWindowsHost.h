#pragma once

#include "sound/SoundHost.h"

class MainWindowInterface;
struct MainSettings;
class PlaybackController;

// The sound windows' view of the player: the main window (its interface and its settings
// fields), and the playback controller with its state and engines. Made by the wiring, one
// per window, owned by that window.
class SoundWindowsHost : public SoundHost
{
public:
    SoundWindowsHost(MainWindowInterface *main, MainSettings *settings,
                     PlaybackController *playback);

    QWidget *mainWindow() const override;
    int skinMode() const override;
    QPixmap backgroundPicture() const override;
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
    MainWindowInterface *m_main;
    MainSettings *m_settings;
    PlaybackController *m_playback;
};
