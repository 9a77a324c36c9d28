#pragma once

#include "MediaTracks.h"
#include "MediumTags.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

// What a real player library does for one medium at a time: open, play, pause, stop, report
// position, length and picture, and draw into a window. The three engine adapters present it
// with their own operations, units and state numbers; they read only what this class reports,
// so a scripted backend drives them through exactly the code the real one does.
//
// The state cache lives here, fed by the implementation through the publish functions, so
// every read is cheap and never waits on the library.
class MediaBackend : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Empty,     // nothing loaded
        Opening,   // handed over, not yet open
        Buffering, // open, waiting for data
        Playing,
        Paused,
        Stopped, // open, halted by stop()
        Ended,   // open, played to its end
        Failed,  // could not be opened or played; nothing loaded
    };
    Q_ENUM(State)

    enum class ChannelSource { Stereo, LeftOnly, RightOnly };

    using QObject::QObject;

    // Starts the library. False, with a reason, when it cannot run on this machine.
    virtual bool start(QString *error) = 0;
    // Opens a medium (a path or an address) and plays it, or leaves it paused at its start.
    // False when the request is refused at once; later failures arrive as State::Failed.
    virtual bool load(const QString &address, bool paused) = 0;
    virtual void unload() = 0;
    // Resumes; a stopped medium goes on from where it stands, an ended one from its start.
    virtual void play() = 0;
    virtual void pause() = 0;
    // Halts without unloading and without moving.
    virtual void stop() = 0;
    virtual void seek(double seconds) = 0;
    // False when the library refuses the value.
    virtual bool setSpeed(double factor) = 0;
    // How many times one medium plays before it ends; kept for the media that follow.
    virtual void setPlayCount(int count) = 0;
    // Which input channel each speaker plays, and each speaker's gain (0..1).
    virtual void setChannelMix(ChannelSource source, double leftGain, double rightGain) = 0;
    // Adds a subtitle file to the medium now open (or opening).
    virtual void setSubtitleFile(const QString &path) = 0;
    // Readies what the picture window needs where that takes long (a graphics driver to
    // load), off the window thread; ready runs on context's thread afterwards, at once when
    // nothing needs readying.
    virtual void prepareVideoWidget(QObject *context, std::function<void()> ready)
    {
        Q_UNUSED(context);
        ready();
    }
    // The window the picture is drawn into; the caller owns it. Never null.
    virtual QWidget *createVideoWidget(QWidget *parent) = 0;
    // Plays the sound or caption track of that id (from tracks()) for the rest of the medium;
    // id 0 turns captions off. A library without tracks to choose ignores it.
    virtual void selectTrack(MediaTrack::Kind kind, int id)
    {
        Q_UNUSED(kind);
        Q_UNUSED(id);
    }

    State state() const { return m_state; }
    double position() const { return m_position; }
    double length() const { return m_length; }
    QSize pictureSize() const { return m_pictureSize; }
    double speed() const { return m_speed; }
    QString subtitleText() const { return m_subtitleText; }
    // A network medium lost its connection and the library is opening it again; playback
    // goes on from what was read ahead meanwhile.
    bool reconnecting() const { return m_reconnecting; }
    // The sound and caption tracks of the medium open; empty while none is.
    const MediaTracks &tracks() const { return m_tracks; }
    // What the medium's tags call it, once it has been opened; empty where it has none.
    const MediumTags &tags() const { return m_tags; }
    // A broadcast read as it goes on the air: it has no length (length() stays 0) and cannot
    // be moved in.
    bool live() const { return m_live; }

signals:
    void stateChanged(MediaBackend::State state);
    void positionChanged(double seconds);
    void pictureSizeChanged(QSize size);
    void subtitleTextChanged(const QString &text);
    void reconnectingChanged(bool reconnecting);
    void tracksChanged();
    void tagsChanged();

protected:
    void publishState(State state);
    void publishPosition(double seconds);
    // A position beyond a known length is read as the length: the length of some media is
    // only estimated and they play on past it, and a time like "0:04/0:03" reads as broken.
    void publishLength(double seconds);
    void publishPictureSize(QSize size);
    void publishSpeed(double factor) { m_speed = factor; }
    void publishSubtitleText(const QString &text);
    void publishReconnecting(bool reconnecting);
    void publishTracks(const MediaTracks &tracks);
    void publishTags(const MediumTags &tags);
    void publishLive(bool live) { m_live = live; }

private:
    State m_state = State::Empty;
    double m_position = 0;
    double m_reportedPosition = 0; // as the library said, before it was held to the length
    double m_length = 0;
    QSize m_pictureSize{0, 0};
    double m_speed = 1.0;
    QString m_subtitleText;
    bool m_reconnecting = false;
    MediaTracks m_tracks;
    MediumTags m_tags;
    bool m_live = false;
};
