#pragma once

#include <QObject>
#include <QString>

class PlaybackController;

// Tells the user what the medium playing is once its tags are read: "title – artist" in the
// status line and in the tooltip of its play-list entry, where they say more than the file
// name does (a file called "Track01.mp3", an address). A radio station's stream is told by the
// title it sends of what it plays now, again with every song. The entries themselves stay as
// they are.
class MediumTagsShown : public QObject
{
    Q_OBJECT
public:
    explicit MediumTagsShown(PlaybackController &playback, QObject *parent = nullptr);

    // "title – artist", "title" or "artist" alone; empty when the tags say nothing beyond the
    // name of medium.
    static QString describe(const QString &title, const QString &artist, const QString &medium);

private:
    void started();
    void polled();

    PlaybackController &m_playback;
    QString m_medium;
    QString m_shown; // what was told of m_medium, so each text is told once
};
