#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

// Where the player's windows may go on the screen. A window placed by rule (docked under the
// main window, opened at its default place, put back where it was on another or larger
// screen) can land partly off the screen, where its title strip can no longer be grabbed; these
// rules keep frames inside the screen's available area (without the desktop's panels).
namespace ScreenPlacement {

// The available area of the screen that shows most of the window (its centre), else of the
// screen it was made on, else of the primary screen.
QRect availableArea(const QWidget *window);
QRect availableArea(const QRect &frame);

// The window's frame: its frame geometry once the window manager has framed it and Qt has read
// the frame; before that (a window about to be shown for the first time, or just shown), its
// client rectangle with room for a title bar and borders, unless it has no frame.
QRect expectedFrame(const QWidget *window);
// Moves a window so that its frame, as expected, has its top-left corner at frameTopLeft.
// Before the window is framed Qt places the client area, so the client goes below that corner.
void moveFrameTo(QWidget *window, const QPoint &frameTopLeft);

// The frame moved, not resized, as little as possible so that it lies inside area; a frame
// larger than the area keeps its top-left corner inside, so its title strip stays reachable.
QRect keepInside(QRect frame, const QRect &area);

// A side window docked under the main window at dockedBelow: there when it fits in the area;
// else above the main window (same left edge) when that fits; else beside the main window
// where it can be, clear of it; kept inside the area in every case.
QRect docked(const QRect &dockedBelow, const QRect &mainFrame, const QRect &area);

// A place for wanted's size inside area that covers none of avoid, nearest to wanted; when no
// such place exists, one that covers only the first of avoid less (the main window matters
// most), else wanted kept inside the area.
QRect clearOf(const QRect &wanted, const QList<QRect> &avoid, const QRect &area);

} // namespace ScreenPlacement
