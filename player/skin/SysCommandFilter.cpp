#include "SysCommandFilter.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

SysCommandFilter::SysCommandFilter(QObject *parent) : QObject(parent) {}

void SysCommandFilter::watchPanel(QWidget *window)
{
    m_panels.append(window);
    window->installEventFilter(this);
}

void SysCommandFilter::watchVideo(QWidget *window)
{
    m_video = window;
    window->installEventFilter(this);
}

bool SysCommandFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Only the window system's changes count: our own setWindowState calls send the same event,
    // and the one that puts a window back must not run the command a second time.
    if (event->type() != QEvent::WindowStateChange || !event->spontaneous() ||
        !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *window = static_cast<QWidget *>(watched);
    const Qt::WindowStates state = window->windowState();
    const bool panel = m_panels.contains(window);

    Qt::WindowState refused = Qt::WindowNoState;
    std::function<void()> action;
    if (panel && (state & Qt::WindowMinimized)) {
        refused = Qt::WindowMinimized;
        action = hideToTray;
    } else if (window == m_video && (state & Qt::WindowMaximized)) {
        refused = Qt::WindowMaximized;
        action = toggleFullScreen;
    }
    if (refused == Qt::WindowNoState)
        return QObject::eventFilter(watched, event);

    // Changing the state again from inside its own change notification confuses the window
    // manager's bookkeeping, so the window is put back once the event has been delivered.
    QPointer<QWidget> guarded(window);
    QTimer::singleShot(0, this, [guarded, refused, action] {
        if (guarded)
            guarded->setWindowState(guarded->windowState() & ~refused);
        if (action)
            action();
    });
    return QObject::eventFilter(watched, event);
}
