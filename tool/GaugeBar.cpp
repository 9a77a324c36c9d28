/*
 * Paints the progress bar by hand: a frame, a white inner area and a fill proportional to the
 * value. The percentage text is drawn twice under complementary clip regions, so its colour flips
 * exactly where the fill ends.
 */
#include "GaugeBar.h"

#include <QPainter>

namespace {
const QColor Bar(0, 0, 255);
const QColor Frame(127, 157, 185);
} // namespace

void GaugeBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const qint64 span = qint64(maximum()) - minimum();
    // Computed in 64 bits because width times value can overflow int on large ranges. For example,
    // a width of 200 and a value of 50 in 0..100 fills 100 pixels. A span of 0 leaves the bar
    // empty instead of dividing by zero.
    const int filled =
        span > 0 ? int(qint64(inner.width()) * (qint64(value()) - minimum()) / span) : 0;
    const QRect done(inner.left(), inner.top(), qBound(0, filled, inner.width()), inner.height());

    painter.setPen(Frame);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.fillRect(inner, Qt::white);
    painter.fillRect(done, Bar);
    if (!isTextVisible())
        return;

    QFont small = font();
    // The text height follows the bar height, with a minimum of 6 pixels.
    small.setPixelSize(qMax(6, inner.height() - 1));
    painter.setFont(small);
    const QString percent = text();
    painter.setClipRect(done);
    painter.setPen(Qt::white);
    painter.drawText(inner, Qt::AlignCenter, percent);
    painter.setClipRegion(QRegion(inner).subtracted(QRegion(done)));
    painter.setPen(Bar);
    painter.drawText(inner, Qt::AlignCenter, percent);
}
