#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// A live broadcast (an Internet radio station) whose connection drops is opened again a few
// times, with pauses, before its end is reported: stations' servers close or reset connections
// now and then, and the network library reopens only media of a known length. The stream
// opened again counts its time from zero; shown on top of what played before the drop, the
// position keeps growing instead of running backwards.
//
// This holds the decisions and the numbers; the backend hands libmpv the medium again when
// reopenDue() comes.
class LiveStreamReopen : public QObject
{
    Q_OBJECT
public:
    enum class Drop {
        NotTaken, // not a live stream, or the user stopped it: its end is reported as usual
        Waiting,  // opened again after the pause of this attempt
        Ended,    // every attempt spent after an end of data: the medium ends for good
        Failed,   // every attempt spent after an error: the medium failed
    };

    explicit LiveStreamReopen(QObject *parent = nullptr);

    // A new medium at address (empty: none): everything about the last one is forgotten.
    void mediumOpening(const QString &address);
    // The medium came with an Internet radio station's "icy-" headers.
    void noteStationHeaders() { m_stationHeaders = true; }
    // The server told the medium's size in bytes (a file has one; a broadcast has none).
    void noteSizeKnown(bool known) { m_sizeKnown = known; }

    // The position and length to show for what libmpv reads of the present connection.
    double shownPosition(double streamSeconds) const;
    // Notes when a length known before grows: a broadcast is being read as it goes on.
    double shownLength(double streamSeconds, double shownBefore);
    // Where in the present connection a position shown lies.
    double streamPosition(double shownSeconds) const;

    // A station's stream without a length of its own, or whose length grew as it played.
    bool isLive(double shownLength) const;
    // A station's stream read as it goes on the air: sent without a size, or growing as it
    // plays. Whatever length the library estimates from what it has read so far, it has none,
    // and nowhere to seek to.
    bool onAir() const;

    // The medium, or an attempt to open it again, ended (failed: with an error). playingWished
    // is false when the user stopped or paused it. first tells whether this drop began the
    // attempts (the shown length then no longer holds).
    Drop dropped(bool failed, bool playingWished, double shownPosition, double shownLength,
                 bool *first);
    bool reopening() const { return m_attempt >= 0; }
    // Data flows from the stream opened again.
    void settled();
    // The user stops, pauses or replaces the medium meanwhile: the attempts end, and true is
    // returned when one was under way. The stream is then gone.
    bool cancel();
    // Gone for good: libmpv holds nothing, and playing it means opening it again.
    bool gone() const { return m_gone; }
    // The pause before the next attempt, in milliseconds, while one is waiting.
    int pauseBeforeNextAttempt() const { return m_wait.isActive() ? m_wait.interval() : 0; }

    // FFmpeg's HTTP layer reopens a stream of known length by itself while the read-ahead
    // plays on; it says so in its log. Reconnecting lasts until the read-ahead grows past
    // what it held when the connection broke.
    void connectionBroke() { m_cacheEndAtBreak = m_cacheEnd; }
    // The read-ahead reaches cacheEnd seconds (negative: unknown); true once past the break.
    bool readAheadGrew(double cacheEnd);
    void forgetReadAhead();

signals:
    void reopenDue();

private:
    QString m_address;
    bool m_stationHeaders = false;
    bool m_sizeKnown = false;
    bool m_lengthGrew = false;
    bool m_gone = false;
    int m_attempt = -1; // -1 while nothing is opened again
    bool m_dropFailed = false;
    double m_positionBase = 0;
    QTimer m_wait;
    double m_cacheEnd = -1;
    double m_cacheEndAtBreak = -1;
};
