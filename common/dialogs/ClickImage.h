#pragma once

#include <QLabel>
#include <QMouseEvent>

// A picture or text that answers a left click: the loop and video pictures of the display
// panel, the links of the about box.
class ClickImage : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
        QLabel::mouseReleaseEvent(event);
    }
};
