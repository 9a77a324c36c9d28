#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class DesktopControlInterface;
class PlaybackController;
class SpeedControlInterface;

// The player as the desktop's media controls see it: what plays and how far, and the
// commands, each run through the main window's own button or the position bar's seek. It
// knows nothing of D-Bus; the media-player service and the screen-saver inhibit read it.
class DesktopPlayer : public QObject
{
    Q_OBJECT
public:
    // speed: the play settings window's speed slider; without it the speed cannot be set.
    DesktopPlayer(PlaybackController &playback, DesktopControlInterface &controls,
                  SpeedControlInterface *speed = nullptr, QObject *parent = nullptr);

    // From now on mayHaveChanged() follows the player: its commands, the position poll, and a
    // check twice a second for what changes while nothing plays (buttons, volume).
    void startWatching();

    // "Playing", "Paused" (the user's stop holds a medium open) or "Stopped". A medium being
    // opened or waiting for data plays as soon as it has it: "Playing", so going from one
    // medium to the next never reads as a stop.
    QString playbackStatus() const;
    // The current medium: an object path that is new for every medium started, its title
    // (from its tags, a station's title of the moment, the caller's title or the file name),
    // artist and album (a station's name) where its tags tell them, its address as a URL, and
    // its length in microseconds once known (a broadcast has none). No medium: only the track
    // id of no track.
    QVariantMap metadata() const;
    QString trackId() const;
    qint64 positionMicroseconds() const;
    // The main window's volume bar as 0..1.
    double volume() const;
    void setVolume(double volume);
    // The speed the engine plays at, and the range of the play settings window's speed
    // slider; 1 for all three without that window. A rate set moves the slider, which sets
    // the speed; 0 or less pauses.
    double rate() const;
    double minimumRate() const;
    double maximumRate() const;
    void setRate(double rate);
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;
    // A medium with a picture is playing and its picture can be seen: the screen must not
    // blank.
    bool showingPicture() const;

    void playPause();
    void play();
    void pause();
    void stop();
    void next();
    void previous();
    // Seeks by an offset, or to a point of the given track (ignored for another track).
    // Both report the point reached through seeked().
    void seekBy(qint64 offsetMicroseconds);
    void setPosition(const QString &trackId, qint64 positionMicroseconds);
    void openUri(const QString &uri);
    void raise();
    void quit();

    static const QString NoTrack;

signals:
    // Something the controls show may have changed: they compare and report.
    void mayHaveChanged();
    void seeked(qint64 positionMicroseconds);

private:
    void seekToSeconds(double seconds);

    PlaybackController &m_playback;
    DesktopControlInterface &m_controls;
    SpeedControlInterface *m_speed;
    // Counts the media started, for a track id of their own.
    quint64 m_track = 0;
    bool m_watching = false;
};
