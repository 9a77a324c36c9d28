#include "SyncedLyricsView.h"

#include "TsongtxtFrm.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <cmath>

SyncedLyricsView::SyncedLyricsView(QTextEdit *edit, LrcLyrics lyrics, PlaybackProbe probe,
                                   const QString &medium)
    : QObject(edit), m_edit(edit), m_lyrics(std::move(lyrics)), m_probe(std::move(probe)),
      m_medium(medium), m_timer(new QTimer(this))
{
    // The window's bound on what it lays out holds for timed lyrics too, with one paragraph
    // per line kept: a line is cut rather than wrapped, and the lines past the bound are left
    // out (they are never highlighted).
    QStringList text;
    text.reserve(m_lyrics.lines().size());
    qsizetype shown = 0;
    for (const LrcLyrics::Line &line : m_lyrics.lines()) {
        const QString words = line.text.left(TsongtxtFrm::MaxLineChars);
        shown += words.size() + 1;
        if (shown > TsongtxtFrm::MaxShownChars)
            break;
        text.append(words);
    }
    m_edit->clear();
    m_edit->setPlainText(text.join(QLatin1Char('\n')));

    m_timer->setInterval(FollowIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &SyncedLyricsView::follow);
    m_edit->window()->installEventFilter(this);
    if (m_edit->window()->isVisible())
        m_timer->start();
}

bool SyncedLyricsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit->window() && m_following) {
        if (event->type() == QEvent::Show) {
            m_timer->start();
            follow(); // at once, not a tick late: the window slides in with the right line
        } else if (event->type() == QEvent::Hide) {
            m_timer->stop();
        }
    }
    return QObject::eventFilter(watched, event);
}

void SyncedLyricsView::follow()
{
    if (!m_probe.isSet())
        return;
    if (m_probe.currentFile() != m_medium) {
        // The lyrics are another song's now: nothing of them is being sung.
        m_following = false;
        m_timer->stop();
        highlight(-1);
        return;
    }
    showPosition(std::llround(m_probe.positionSeconds() * 1000.0));
}

void SyncedLyricsView::showPosition(qint64 positionMs)
{
    const int line = m_lyrics.lineAt(positionMs);
    if (line != m_current)
        highlight(line);
}

void SyncedLyricsView::highlight(int line)
{
    m_current = line;
    QList<QTextEdit::ExtraSelection> selections;
    const QTextBlock block = m_edit->document()->findBlockByNumber(line);
    if (line >= 0 && block.isValid()) {
        QTextEdit::ExtraSelection current;
        current.cursor = QTextCursor(block);
        current.format.setProperty(QTextFormat::FullWidthSelection, true);
        current.format.setBackground(QColor(0, 0, 255));
        current.format.setForeground(QColor(255, 255, 255));
        selections.append(current);

        // The line sung stands in the upper third, so the lines to come show below it.
        const QRectF where = m_edit->document()->documentLayout()->blockBoundingRect(block);
        QScrollBar *bar = m_edit->verticalScrollBar();
        bar->setValue(int(where.top()) - m_edit->viewport()->height() / 3);
    }
    // The highlight lives beside the text, not in it: the text and its undo history stay as
    // they are, and nothing is laid out again.
    m_edit->setExtraSelections(selections);
    emit currentLineChanged(line);
}
