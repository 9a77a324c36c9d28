/*
 * Drags a window by a strip. The filter is parented to the strip. On a left press it records the
 * pointer's offset from the frame's top-left corner, moves the window by that offset while
 * dragging, and on release ends the drag and calls dropped.
 */
#include "StripDrag.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

StripDrag::StripDrag(QWidget *strip, QWidget *window, std::function<void()> dropped)
    : QObject(strip), m_window(window), m_dropped(std::move(dropped))
{
    strip->installEventFilter(this);
}

bool StripDrag::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        QWindow *handle = m_window->windowHandle();
        // After a successful compositor move m_dragging stays false, so no later move or release
        // is taken and dropped is not called.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && handle &&
            handle->startSystemMove())
            return true;
        m_dragging = true;
        m_offset = mouse->globalPosition().toPoint() - m_window->frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            m_window->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_offset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            if (m_dropped)
                m_dropped();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
