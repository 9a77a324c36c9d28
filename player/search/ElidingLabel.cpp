/*
 * Draws the label's whole text, shortened in the middle to fit the content width, left-aligned and
 * vertically centred.
 */
#include "ElidingLabel.h"

#include <QPainter>

void ElidingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
}
