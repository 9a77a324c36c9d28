#pragma once

#include <QFuture>
#include <QObject>
#include <QPointer>

class DesktopControlInterface;
class DesktopPlayer;
class MprisService;
class PlaybackController;
class QWidget;
class ScreenSaverInhibit;
class SpeedControlInterface;

// The player on the desktop's session bus: the media-player service that media keys and
// panel widgets drive, and the screen-saver inhibit while a picture plays. Without a session
// bus it does nothing and says nothing: the player runs as it would anyway.
class DesktopIntegration : public QObject
{
    Q_OBJECT
public:
    // speed: the play settings window's speed slider, or null.
    DesktopIntegration(PlaybackController &playback, DesktopControlInterface &controls,
                       SpeedControlInterface *speed, QObject *parent = nullptr);
    ~DesktopIntegration() override;

    // Goes onto the bus once mainWindow has painted for the first time (at once when it is
    // not to be shown): reaching the bus daemon costs a round trip or more, which must not
    // delay the first picture of the player.
    void startAfterFirstPaint(QWidget *mainWindow);
    // Connects to the session bus off the window thread, then registers.
    void start();

    DesktopPlayer &player() const { return *m_player; }
    MprisService &mpris() const { return *m_mpris; }
    ScreenSaverInhibit &screenSaver() const { return *m_screenSaver; }
    // Registered on a session bus.
    bool active() const { return m_active; }

signals:
    // The bus was tried: active() tells the outcome.
    void started();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void busReached();

    DesktopPlayer *m_player;
    MprisService *m_mpris;
    ScreenSaverInhibit *m_screenSaver;
    QPointer<QWidget> m_mainWindow;
    QFuture<void> m_connecting;
    bool m_startRequested = false;
    bool m_active = false;
};
