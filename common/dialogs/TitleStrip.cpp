/*
 * Fits a label's text to its room. The full text is kept in m_text, and refit shortens it whenever
 * the text is set or the label is resized or changes font. The label's text is written only when
 * the result differs, so a setText here does not set off another pointless refit.
 */
#include "TitleStrip.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

TitleStrip::TitleStrip(QLabel *label, int keptPrefix, Room room)
    : QObject(label), m_label(label), m_keptPrefix(keptPrefix), m_room(room),
      m_text(label->text())
{
    label->installEventFilter(this);
    refit();
}

void TitleStrip::setText(const QString &text)
{
    m_text = text;
    refit();
}

QString TitleStrip::shorten(const QString &text, const QFontMetrics &metrics, int width,
                            int keptPrefix)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    // A keptPrefix at least as long as the text leaves an empty tail, and the result, prefix plus
    // ellipsis, can then still be wider than width.
    const QString prefix = text.left(qMax(0, keptPrefix));
    QString tail = text.mid(prefix.size());
    // Characters go from the front of the tail until the rest fits.
    while (!tail.isEmpty() && metrics.horizontalAdvance(prefix + ellipsis + tail) > width)
        tail.remove(0, 1);
    return prefix + ellipsis + tail;
}

bool TitleStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && (event->type() == QEvent::Resize
                               || event->type() == QEvent::FontChange))
        refit();
    return QObject::eventFilter(watched, event);
}

void TitleStrip::refit()
{
    const int labelWidth = m_label->contentsRect().width() - 2 * m_label->margin() - 4;
    // A room function replaces the contents-based width and is measured from the label's full
    // width.
    const int room = m_room ? m_room(m_label->width()) : labelWidth;
    const QString shown = shorten(m_text, m_label->fontMetrics(), room, m_keptPrefix);
    if (m_label->text() != shown)
        m_label->setText(shown);
}
