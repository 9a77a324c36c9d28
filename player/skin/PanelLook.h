#pragma once

#include "SkinLook.h"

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

// A panel window that follows the player's naming, seen by the look through PanelLook alone.
class WidgetSkinPanel : public SkinMainPanel
{
public:
    WidgetSkinPanel(QWidget *window, PanelLook::Frame frame) : m_window(window), m_frame(frame) {}
    void setFramed(bool framed) override { PanelLook::setFramed(m_window, framed, m_frame); }
    void setBackground(const QPixmap &picture, bool stretch) override
    {
        PanelLook::setBackground(m_window, picture, stretch);
    }
    QPixmap background() const override { return PanelLook::background(m_window); }
    bool backgroundStretched() const override { return PanelLook::backgroundStretched(m_window); }

private:
    QWidget *m_window;
    PanelLook::Frame m_frame;
};
