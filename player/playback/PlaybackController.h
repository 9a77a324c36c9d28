#pragma once

#include "MediaTracks.h"
#include "MediumTags.h"

#include <QObject>
#include <QString>

#include <functional>

class MediaBackend;
class PlaybackLists;
class TdisplayFrm;
class TScrFrm;
class QWidget;
struct PlaybackState;

// The one place where media are started and stopped, and the transport, position and
// full-screen commands. Commands come in as calls (handlers keep the names of the controls
// and events they serve); what the windows show goes out as signals, and the shared state
// (EngineKind, Stopped, UserStopped...) lives in the PlaybackState handed in, which the main
// window carries as its fields. The controller knows no window outside this folder: the main
// window binds its buttons, pictures, position bar and timers to it, and the list window is
// reached through PlaybackLists.
class PlaybackController : public QObject
{
    Q_OBJECT
public:
    // Works on state; its open dialogs are parented to dialogParent.
    PlaybackController(PlaybackState &state, QWidget *dialogParent, QObject *parent = nullptr);

    // Start-up wiring: the video and full-screen windows of this folder, and the lists.
    void attachWindows(TdisplayFrm *display, TScrFrm *screen);
    void attachLists(PlaybackLists *lists);

    PlaybackState &state() const { return m_state; }
    TdisplayFrm *display() const { return m_display; }
    TScrFrm *screen() const { return m_screen; }
    PlaybackLists *lists() const { return m_lists; }

    // The settings it follows (the main window's LoopPlay and OrderPlay); unset, they are off.
    std::function<bool()> loopPlay;
    std::function<bool()> orderPlay;

    // The current medium, as the button refresh and the menus read it; empty or 0 while no
    // video window is attached. Length and position are in the engine's own unit, as last
    // polled.
    QString currentFile() const;
    QString currentTitle() const;
    int listIndex() const;
    qint64 mediaLength() const;
    qint64 mediaPosition() const;
    // The same read from the engine now, in seconds whatever its unit; 0 while unknown.
    double positionSeconds() const;
    double lengthSeconds() const;
    // The video window and the MCI engine's full-screen window, for showing and hit tests.
    QWidget *videoWindow() const;
    QWidget *fullScreenWindow() const;

    // The sound and caption tracks of the medium playing (MediumTracks.cpp), and the choice
    // of one for the rest of the medium; id 0 turns captions off.
    MediaTracks tracks() const;
    void selectTrack(MediaTrack::Kind kind, int id);
    // What the medium's tags call it, once it has been opened; empty where it has none. A
    // station's stream tells what it plays now, anew with every song.
    MediumTags tags() const;
    // The medium is a broadcast read as it goes on the air: it has no length and no place to
    // seek to.
    bool IsLive() const;
    // The speed the current engine plays at (1 normal); 1 before the first medium.
    double playingRate() const;

    // Starting and stopping.
    bool PlayMedia(const QString &path, const QString &title);
    void StopPlayback();
    bool PlayWithWmp(const QString &path);
    bool PlayWithReal(const QString &path);
    bool PlayWithMci(const QString &path);
    bool IsPlaying() const;
    // The current medium is being opened, or waits for data, and plays once it has it.
    bool AwaitsData() const;
    void PlayAdjacent(bool forward);
    void SetLoopCount(int count);
    void SetChannelMode(int mode);

    // Commands. checked: the button's state after the click (play and fast are in a group).
    void playbtnClick(bool checked = true);
    void stopbtnClick();
    void fastbtnClick(bool checked = true);
    void prevbtnClick();
    void nextbtnClick();
    void backbtnClick();
    void stepbtnClick();
    // fromPicture: a click on the loop picture toggles LoopCount; the play settings window
    // passes false after it has set LoopCount itself.
    void LoopImageClick(bool fromPicture = true);
    void videoImageClick();
    void N24Click();

    // Position.
    void Timer1Timer();
    bool HasPicture() const;
    void SeekTo(qint64 position);
    // SeekTo with a point in seconds, turned into the current engine's unit.
    void SeekToSeconds(double seconds);
    // The position bar moved to value; byUser: it has the focus, so the user moved it.
    void TrackBar2Change(int value, bool byUser);
    void TrackBar2KeyDown();
    void TrackBar2KeyUp();
    bool SeekKeyHeld = false;

    // Full screen.
    bool GetFullScreen() const;
    void SetFullScreen(bool on);
    void MoveMciVideo(bool on);
    void fullscrnbtnClick();

    // Runs a set-speed command on the MCI engine; a refusal shows the device's error text.
    void SetMciSpeed(int thousandths);

    // What the windows ask of the engines, answered here for all three so that no window
    // needs to know them.
    // Some engine that exists is in its playing state, whichever holds the current medium.
    bool AnyEnginePlaying() const;
    // Something counts as playing for the disc scan, which then asks before it plays a new
    // disc: the media-player engine in any state but stopped (paused included), the other
    // two only while they play.
    bool DiscScanSeesPlayback() const;
    // The media-player engine's balance (-100 left .. 100 right) and rate; nothing (rate 1)
    // before that engine exists.
    void setWmpBalance(int balance);
    double wmpRate() const;
    void setWmpRate(double rate);
    // Commands to the MCI device: its error text, empty when it took the command, and
    // NoMciDeviceText while no MCI engine exists.
    QString mciSetAudio(int request, int value);
    QString mciSetSpeed(int thousandths);
    static const QString NoMciDeviceText; // "设备未打开。"

    // Shows a status text (the video window's engine events report through here).
    void showStatus(const QString &text) { emit statusTextChanged(text); }

    enum class Button { Back, Step };

signals:
    // The status text of the display panel.
    void statusTextChanged(const QString &text);
    // A medium with this title is being opened: the title strip and caption show it, and the
    // status "正在连接..." is painted at once, before the engine may keep the thread busy.
    void mediumOpening(const QString &title);
    // The medium started: the position poll and button refresh run, play is down.
    void mediumStarted();
    // Playback was stopped by the player: the poll and refresh stop.
    void playbackStopped();
    // The poll read the time text ("0:12/3:45").
    void timeShown(const QString &timeText);
    // The position bar follows the medium (position and length in the engine's unit).
    void positionShown(qint64 position, qint64 length);
    // Play must be pressed as a click would (a seek on a medium that is not playing).
    void pressPlayButton();
    // A step back or forward found no room: its button goes off until the next refresh.
    void buttonDisabled(PlaybackController::Button button);
    // The loop picture shows single (LoopCount 1) or repeated play.
    void loopImageChanged(bool single);
    // The video picture shows whether the video window is shown.
    void videoShownChanged(bool shown);
    // The rate or the repeat count changed: the play settings window shows them afresh.
    void playSettingsChanged();
    // The video window went out of sight: the buttons are refreshed.
    void videoWindowHidden();
    // A right click on the video window asks for the playback menu at a screen point.
    void playbackMenuRequested(const QPoint &globalPos);

private:
    void showError(const QString &text) const;
    // The backend of the engine playing now; null before the first medium.
    MediaBackend *currentBackend() const;
    void readPositionAndLength(qint64 *position, qint64 *length, QString *timeText) const;

    PlaybackState &m_state;
    QWidget *m_dialogParent;
    // Set while the poll moves the position bar: its moves are not the user's seeks.
    bool m_showingPosition = false;
    TdisplayFrm *m_display = nullptr;
    TScrFrm *m_screen = nullptr;
    PlaybackLists *m_lists = nullptr;
};
