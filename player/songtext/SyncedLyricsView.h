#pragma once

#include "LrcLyrics.h"
#include "PlaybackProbe.h"

#include <QObject>

class QTextEdit;
class QTimer;

// Shows timed lyrics in a text area and follows the medium they belong to: the line being sung
// is highlighted and kept near the top third of the area, the lines to come below it. The
// position is read ten times a second while the area's window is shown, so seeks, speed
// changes and pauses are followed as they happen; hidden, it reads nothing. When another
// medium starts, the highlight goes and the view stops following.
class SyncedLyricsView : public QObject
{
    Q_OBJECT
public:
    static constexpr int FollowIntervalMs = 100;

    // Fills edit with the lines of lyrics (one paragraph each) and follows medium through
    // probe. The view belongs to edit and goes with it.
    SyncedLyricsView(QTextEdit *edit, LrcLyrics lyrics, PlaybackProbe probe,
                     const QString &medium);

    // The index of the highlighted line, -1 for none.
    int currentLine() const { return m_current; }
    bool isFollowing() const { return m_following; }

    // Highlights the line sung at positionMs and brings it into view.
    void showPosition(qint64 positionMs);

signals:
    void currentLineChanged(int line);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void highlight(int line);

    QTextEdit *m_edit;
    LrcLyrics m_lyrics;
    PlaybackProbe m_probe;
    QString m_medium;
    QTimer *m_timer;
    int m_current = -1;
    bool m_following = true;
};
