#pragma once

#include <QObject>
#include <QSize>
#include <QTimer>

// Whether a medium's picture track plays, chosen when libmpv has opened the medium and waits
// (in its "preloaded" hook) with the tracks known and none selected yet. A picture switched on
// after a medium started makes libmpv seek back to refill it, which stalls a stream that
// cannot seek for good, and a medium without sound plays only with its picture: such a medium
// has its picture fixed when it opens, and waits (a few seconds at most) for the window that
// shows it, which the player opens as soon as the picture's size is known. Any other medium
// follows the window: picture on while a window can show it.
//
// The backend asks libmpv three questions per medium (a round) and hands the answers here.
class PictureChoice : public QObject
{
    Q_OBJECT
public:
    enum class Decision {
        NoPicture, // nothing to choose: libmpv goes on
        PictureOn, // tell libmpv, then let it go on
        PictureOff,
        WaitForWindow, // hold the medium until a window shows or waitedLongEnough()
    };

    explicit PictureChoice(QObject *parent = nullptr);

    // libmpv holds a new medium at hook; returns the round its answers belong to.
    quint64 begin(quint64 hook);
    // Whether answers of round are still awaited (not of a medium replaced meanwhile).
    bool awaits(quint64 round) const { return m_hook && round == m_round; }
    quint64 round() const { return m_round; }

    // The answers; each returns true once all three are in.
    bool tookTracks(bool hasPicture, bool hasSound);
    // Unknown counts as seekable: the choice then stays with the window, as for a file.
    bool tookSeekable(bool seekable);
    // Seekable only within what the cache holds: a track switched on later finds nothing of
    // its own there.
    bool tookPartlySeekable(bool partlySeekable);

    Decision decide(bool windowShows);
    bool waitingForWindow() const { return m_waitingForWindow; }
    // The picture was told; the wait, if any, ends.
    void chosen();
    // The hook libmpv waits on, now let go (0 when it waits on none).
    quint64 release();

    // The medium playing has its picture track fixed: the window no longer switches it.
    bool fixed() const { return m_fixed; }
    void newMedium() { m_fixed = false; }

    // The size of the picture to show: the declared one, else the decoded one, else a stand-in
    // while the track is there but its size unknown; none without a picture track.
    static QSize knownSize(bool hasPicture, QSize declared, QSize decoded);

signals:
    // A medium waited for a window long enough; it plays with its picture all the same.
    void waitedLongEnough();

private:
    quint64 m_hook = 0; // libmpv waits on it; 0 while it waits on nothing
    quint64 m_round = 0;
    int m_answersMissing = 0;
    bool m_hasPicture = false;
    bool m_hasSound = false;
    bool m_seekable = true;
    bool m_partlySeekable = false;
    bool m_waitingForWindow = false;
    bool m_fixed = false;
    QTimer m_windowWait;
};
