#pragma once

#include <QRect>

class QWidget;

// Slides a small window up out of the bottom-right corner of the desktop ("in") or back down
// until it is hidden ("out"), along one fixed vertical path: its frame's left edge 2 pixels
// from the right of the desktop's available area, resting with the frame's bottom on the
// area's bottom edge (the area already leaves out the desktop's panels).
//
// The slide runs as an animation of fixed length on the event loop, so the player keeps
// playing and answering while the window moves, and the slide takes the same time on a fast
// or slow machine. A new slide of the same window takes over from where the window stands;
// a window that is deleted mid-slide takes its animation with it.
void SlideWindow(QWidget *window, bool in);

namespace Slide {

constexpr int DurationMs = 300;

// The available area of all screens together: the window rises from its bottom-right corner.
QRect desktopArea();

// The top-left corner of the window's frame at rest (fully risen) and where a slide in starts
// (just below the area); window is the frame's size.
QPoint restingPosition(const QRect &desktop, const QSize &window);
QPoint startPosition(const QRect &desktop, const QSize &window);
// The frame's top at which a slide out ends and the window is hidden.
int hiddenTop(const QRect &desktop);

// Whether a slide of this window is running now.
bool isSliding(const QWidget *window);

} // namespace Slide
