#pragma once

#include <QList>
#include <QString>

// Lyrics with time tags, as ".lrc" files and many song databases keep them:
//
//     [ti:Song]
//     [offset:+250]
//     [00:12.30][01:40.00]the chorus, sung twice
//     [00:15.80]the next line
//
// A line may carry several time tags (a chorus sung more than once); lines may come in any
// order; "[offset:]" moves every line by that many milliseconds (a positive offset shows the
// lines sooner). Tags that are neither a time nor a known header are ignored with their line,
// so a text that only looks like lyrics in places still shows what it can.
class LrcLyrics
{
public:
    struct Line
    {
        qint64 timeMs = 0; // when the line begins, offset applied, never below 0
        QString text;      // may be empty: a pause in the song clears the highlight
    };

    // The lyrics in text, with their lines in time order (lines of the same time keep the
    // order of the text). A text without a single time tag gives lyrics that are not timed.
    static LrcLyrics parse(const QString &text);

    bool isTimed() const { return !m_lines.isEmpty(); }
    const QList<Line> &lines() const { return m_lines; }
    qint64 offsetMs() const { return m_offsetMs; }

    // The line being sung at positionMs: the last one that began at or before it; -1 before
    // the first line (or without lines).
    int lineAt(qint64 positionMs) const;

private:
    QList<Line> m_lines;
    qint64 m_offsetMs = 0;
};
