/*
 * Draws a magnifying glass circling over a folder of sheets, one frame per tick of a 120 ms timer
 * that runs only while the widget is shown. Each paint derives the glass position from m_frame
 * alone, so hiding and then showing the widget resumes from the frame last drawn.
 */
#include "SeekAnimation.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

SeekAnimation::SeekAnimation(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(120);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Wraps 7 back to 0, so m_frame stays in 0..FrameCount-1; update() only schedules a
        // repaint.
        m_frame = (m_frame + 1) % FrameCount;
        update();
    });
}

void SeekAnimation::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void SeekAnimation::hideEvent(QHideEvent *event)
{
    // Stopped on hide, so a hidden window spends no ticks or repaints.
    m_timer->stop();
    QWidget::hideEvent(event);
}

void SeekAnimation::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width(), h = height();

    // A folder with three sheets in it.
    const QRectF folder(w * 0.08, h * 0.30, w * 0.70, h * 0.55);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(folder.left(), folder.top() - h * 0.08, w * 0.28, h * 0.14), 2, 2);
    painter.setPen(QPen(QColor(0x9a, 0x74, 0x16), 1));
    painter.setBrush(QColor(0xf2, 0xc9, 0x4c));
    painter.drawPath(tab);
    for (int sheet = 0; sheet < 3; ++sheet) {
        painter.setBrush(Qt::white);
        painter.setPen(QPen(QColor(0x88, 0x88, 0x88), 1));
        // Sheets step right by 0.17 of the width, less than their 0.2 width, so each overlaps the
        // next; the folder body drawn afterwards covers their lower part.
        painter.drawRect(QRectF(folder.left() + w * (0.08 + 0.17 * sheet), folder.top() - h * 0.04,
                                w * 0.2, h * 0.3));
    }
    painter.setPen(QPen(QColor(0x9a, 0x74, 0x16), 1));
    painter.setBrush(QColor(0xf7, 0xd7, 0x6a));
    painter.drawRoundedRect(folder, 3, 3);

    // The glass moves round an ellipse over the folder, one eighth of the way per frame.
    const qreal angle = 2 * M_PI * m_frame / FrameCount;
    // With FrameCount 8, frame 2 gives an angle of π/2: cos is 0 and sin is 1, so the centre sits
    // at (0.50w, 0.58h), below the middle of the ellipse.
    const QPointF centre(w * 0.50 + std::cos(angle) * w * 0.16,
                         h * 0.48 + std::sin(angle) * h * 0.10);
    const qreal radius = w * 0.17;
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), w * 0.07, Qt::SolidLine, Qt::RoundCap));
    // The handle runs down and right along the diagonal, from about 0.99 radii (0.7·√2) to 1.6·√2
    // radii from the centre.
    painter.drawLine(centre + QPointF(radius * 0.7, radius * 0.7),
                     centre + QPointF(radius * 1.6, radius * 1.6));
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), w * 0.045));
    painter.setBrush(QColor(0xbf, 0xe3, 0xff, 170));
    // Alpha 170 of 255 lets the folder show through the lens.
    painter.drawEllipse(centre, radius, radius);
}
