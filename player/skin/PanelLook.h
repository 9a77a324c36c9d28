#pragma once

#include <QPixmap>

class QWidget;

// The frame layout of a panel window, for windows built the player's way: a title strip named
// "Panel2" at the top, a body "Panel1" (a QFrame) and a background picture "Image1" (a QLabel)
// in the body. Each panel window's setFramed/setBackground can be these calls.
namespace PanelLook {

enum class Frame { Main, Tool };

// Built-in look: no system frame, the title strip shown, the body raised with a bevel of 2,
// the background shown. Skinned look: a fixed system frame with a caption (a tool-window frame
// for the side windows), the title strip and the background hidden, the body flat. A window
// laid out by hand (no layout) moves its body up into the strip's place and shrinks by it.
// A shown window stays shown where it was.
void setFramed(QWidget *window, bool framed, Frame frame);

// The background picture of the body, stretched to it or drawn at its size from the top left.
void setBackground(QWidget *window, const QPixmap &picture, bool stretch);

QPixmap background(const QWidget *window);
bool backgroundStretched(const QWidget *window);

} // namespace PanelLook
