#include "ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <limits>

namespace ScreenPlacement {

QRect availableArea(const QRect &frame)
{
    if (QScreen *screen = QGuiApplication::screenAt(frame.center()))
        return screen->availableGeometry();
    // The centre lies off every screen: the screen the frame overlaps most.
    QScreen *best = nullptr;
    qint64 bestOverlap = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect overlap = screen->geometry().intersected(frame);
        const qint64 size = qint64(overlap.width()) * overlap.height();
        if (!overlap.isEmpty() && size > bestOverlap) {
            best = screen;
            bestOverlap = size;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect();
}

QRect availableArea(const QWidget *window)
{
    if (!window)
        return availableArea(QRect());
    if (window->isVisible())
        if (QScreen *screen = QGuiApplication::screenAt(window->geometry().center()))
            return screen->availableGeometry();
    if (QScreen *screen = window->screen())
        return screen->availableGeometry();
    return availableArea(expectedFrame(window));
}

namespace {

// Qt's frame geometry, when it holds the client area. Under a window manager Qt reads the frame
// once, just after the window is mapped, and may read it while the window manager's frame is
// still a 1x1 stand-in; it keeps that until the frame changes again.
bool frameKnown(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    return frame != window->geometry() && frame.contains(window->geometry());
}

QMargins expectedMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    if (frameKnown(window))
        return {client.left() - frame.left(), client.top() - frame.top(),
                frame.right() - client.right(), frame.bottom() - client.bottom()};
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    // A generous guess: a window covering another by a few pixels is worse than a small gap.
    const int border = 4;
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {border, titleBar + border, border, border};
}

} // namespace

QRect expectedFrame(const QWidget *window)
{
    return window->geometry().marginsAdded(expectedMargins(window));
}

void moveFrameTo(QWidget *window, const QPoint &frameTopLeft)
{
    if (frameKnown(window)) {
        window->move(frameTopLeft); // Qt places a framed window by its frame
        return;
    }
    const QMargins margins = expectedMargins(window);
    window->move(frameTopLeft + QPoint(margins.left(), margins.top()));
}

QRect keepInside(QRect frame, const QRect &area)
{
    if (area.isEmpty())
        return frame;
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    return frame;
}

QRect docked(const QRect &dockedBelow, const QRect &mainFrame, const QRect &area)
{
    if (area.isEmpty() || dockedBelow.bottom() <= area.bottom())
        return keepInside(dockedBelow, area);
    QRect above = dockedBelow;
    above.moveBottom(mainFrame.top() - 2); // the same one-pixel seam as below
    if (above.top() >= area.top())
        return keepInside(above, area);
    // A tall window on a small (or scaled) screen: beside the main window rather than over
    // its controls.
    return clearOf(dockedBelow, {mainFrame}, area);
}

namespace {

qint64 distance(const QPoint &a, const QPoint &b)
{
    const qint64 dx = a.x() - b.x();
    const qint64 dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

bool coversAny(const QRect &frame, const QList<QRect> &avoid)
{
    for (const QRect &other : avoid)
        if (!other.isEmpty() && frame.intersects(other))
            return true;
    return false;
}

// The nearest place to wanted, among wanted itself and the places just beside each rectangle
// avoided, that lies inside area and covers none of avoid; an empty rectangle when none does.
QRect nearestClear(const QRect &wanted, const QList<QRect> &avoid, const QRect &area)
{
    QList<QRect> candidates{keepInside(wanted, area)};
    for (const QRect &other : avoid) {
        if (other.isEmpty())
            continue;
        QRect beside = wanted;
        beside.moveLeft(other.right() + 1);
        candidates.append(keepInside(beside, area));
        beside = wanted;
        beside.moveRight(other.left() - 1);
        candidates.append(keepInside(beside, area));
        beside = wanted;
        beside.moveTop(other.bottom() + 1);
        candidates.append(keepInside(beside, area));
        beside = wanted;
        beside.moveBottom(other.top() - 1);
        candidates.append(keepInside(beside, area));
    }
    QRect best;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect &candidate : candidates) {
        if (!area.contains(candidate) || coversAny(candidate, avoid))
            continue;
        const qint64 d = distance(candidate.topLeft(), wanted.topLeft());
        if (d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

QRect clearOf(const QRect &wanted, const QList<QRect> &avoid, const QRect &area)
{
    if (area.isEmpty())
        return wanted;
    QRect place = nearestClear(wanted, avoid, area);
    if (place.isEmpty() && avoid.size() > 1)
        place = nearestClear(wanted, avoid.mid(0, 1), area);
    return place.isEmpty() ? keepInside(wanted, area) : place;
}

} // namespace ScreenPlacement
