#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QObject;
class QPixmap;
class QWidget;
class TMixer;

// What the audio control and play settings windows need of the rest of the player: the main
// window's fields they read and set, the commands of the playback controller they run, and
// the main window's place and menus. Handed to each window once at start-up; the windows
// include no other window's header.
class SoundHost
{
public:
    virtual ~SoundHost() = default;

    // Main window.
    virtual QWidget *mainWindow() const = 0;
    virtual int skinMode() const = 0;
    // The main window's background picture in its plain look (null when it has none); the
    // sound windows stretch it to their body.
    virtual QPixmap backgroundPicture() const = 0;
    // PopupMenu1 (the player menu) and PopupMenu3 (the playback menu) at a screen point.
    virtual void openPlayerMenu(const QPoint &screenPoint) = 0;
    virtual void openPlaybackMenu(const QPoint &screenPoint) = 0;
    // The window's close button: its button on the main window (SpeedButton11 or
    // SpeedButton9) goes up.
    virtual void sideWindowClosed(QWidget *window) = 0;
    // A minimize request from the window system (framed look): handled as the player's
    // other side windows handle it.
    virtual void minimizeRequested(QWidget *window) = 0;

    // Playback state (main-window fields).
    virtual int engineKind() const = 0;
    virtual int channelMode() const = 0;
    virtual void setChannelModeField(int mode) = 0;
    virtual TMixer *mixer() const = 0; // null until the sound card's mixer is open
    virtual bool playButtonDown() const = 0;
    virtual bool fastButtonDown() const = 0;

    // Play settings (main-window fields).
    virtual int loopCount() const = 0;
    virtual void setLoopCount(int count) = 0;
    virtual bool orderPlay() const = 0;
    virtual void setOrderPlay(bool on) = 0;
    virtual bool loopPlay() const = 0;
    virtual void setLoopPlay(bool on) = 0;
    virtual bool autoVideo() const = 0;
    virtual void setAutoVideo(bool on) = 0;
    virtual bool autoTip() const = 0;
    virtual void setAutoTip(bool on) = 0;

    // Playback commands.
    // Applies a channel mode to the current engine (the controller's SetChannelMode).
    virtual void applyChannelMode(int mode) = 0;
    // The repeat picture's handling, run by the play settings window after it set LoopCount:
    // shows the single or repeat picture and applies LoopCount to the engine.
    virtual void loopCountChanged(QObject *sender) = 0;
    // The Windows Media kind's balance (-100..100) and rate.
    virtual void setWmpBalance(int balance) = 0;
    virtual double wmpRate() const = 0;
    virtual void setWmpRate(double rate) = 0;
    // The MCI kind's set-audio request and set-speed command; the error text, empty on
    // success (the window shows it).
    virtual QString mciSetAudio(int request, int value) = 0;
    virtual QString mciSetSpeed(int thousandths) = 0;
};
