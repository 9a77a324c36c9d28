#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

// Moves a window by one of its title strips. Where windows cannot be placed by the program
// (Wayland) the compositor moves it; elsewhere the window follows the pointer, which also works
// without a window manager. When the button is let go, dropped runs (the panel windows snap
// back under the main window there). Only the left button drags; the others are left to the
// strip, whose right button opens menus.
class StripDrag : public QObject
{
public:
    StripDrag(QWidget *strip, QWidget *window, std::function<void()> dropped);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_dropped;
    bool m_dragging = false;
    QPoint m_offset;
};
