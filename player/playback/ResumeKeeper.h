#pragma once

#include <QObject>
#include <QString>

#include <functional>

class PlaybackController;
class ResumeStore;

// Goes on where the user left a long medium: when a medium the store knows has opened (its
// length is known), it is moved to where it was left and the status says so; when it is left
// (another medium, stop, the player's end), where it stands goes into the store, whose rules
// decide whether it is kept. Off while enabled says so: nothing is moved or taken in then.
class ResumeKeeper : public QObject
{
    Q_OBJECT
public:
    ResumeKeeper(PlaybackController &playback, ResumeStore &store,
                 std::function<bool()> enabled, QObject *parent = nullptr);

    // "从 12:34 继续播放", "从 1:02:03 继续播放".
    static QString resumedText(double seconds);

    // Takes in where the current medium stands now (the player is ending).
    void leaveCurrent();

private:
    void started();
    void polled();

    PlaybackController &m_playback;
    ResumeStore &m_store;
    std::function<bool()> m_enabled;
    QString m_medium;         // the medium followed; empty for none
    bool m_resumePending = false;
    double m_lastPosition = 0; // as last polled, for a medium that is gone when it is left
    double m_lastLength = 0;
};
