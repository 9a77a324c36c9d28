#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Where the user left long media, so the next start of one goes on from there. Kept in a
// small file of its own in the data folder (one line a medium, the most recent last), bounded
// to MaxEntries media: the one left longest ago goes first.
//
// Only media worth coming back to are kept: longer than MinLengthSeconds, of a known length
// (a live stream has none), not a track of a disc (a disc in the drive tomorrow may be another
// one), left more than EndMarginSeconds before their end. A medium left near its end or played
// out is forgotten: the next start is from the beginning.
class ResumePositions
{
public:
    static constexpr int MaxEntries = 3000;
    static constexpr double MinLengthSeconds = 5 * 60;
    static constexpr double EndMarginSeconds = 30;
    // Left in its first seconds, a medium was only looked at: it is not worth a resume.
    static constexpr double MinPositionSeconds = 10;

    struct Left
    {
        QString medium;          // path or address as it was played
        double positionSeconds;  // where it was left
        double lengthSeconds;    // its length, 0 when unknown
        bool live = false;       // a stream read as it goes on the air
    };

    // The store's file: "resume.txt" in the data folder beside the settings.
    static QString defaultFile();

    // Whether medium names a track of a disc (an audio CD, a video CD or a DVD).
    static bool isDiscTrack(const QString &medium);

    // Takes in where a medium was left: kept when it is worth coming back to, forgotten when
    // it was left near its end. True when the store changed.
    bool leave(const Left &left);
    // The medium was played to its end: forgotten. True when the store changed.
    bool forget(const QString &medium);
    // Where to go on from, in seconds; 0 for a medium not kept.
    double resumeAt(const QString &medium) const;
    int size() const { return int(m_entries.size()); }

    // The file's bytes: UTF-8 lines "milliseconds TAB medium", the one left longest ago first.
    QByteArray serialised() const;
    // The store as bytes serialised() made. Lines that are not so are skipped; a medium named
    // twice keeps its later line; past MaxEntries the earlier lines go.
    static ResumePositions parse(const QByteArray &bytes);

private:
    struct Entry
    {
        qint64 positionMs;
        quint64 order; // larger: left more recently
    };
    void put(const QString &medium, qint64 positionMs);
    void dropOldest();

    QHash<QString, Entry> m_entries;
    quint64 m_nextOrder = 0;
};
