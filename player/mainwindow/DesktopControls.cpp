// The main window as the desktop's media controls see it: its transport buttons, its volume
// bar, raising and ending, and playing an address.
#include "TmainFrm.h"

#include "ui_TmainFrm.h"

namespace {

QAbstractButton *buttonOf(Ui::TmainFrm &ui, DesktopControlInterface::Control control)
{
    switch (control) {
    case DesktopControlInterface::Control::Play:
        return ui.playbtn;
    case DesktopControlInterface::Control::Stop:
        return ui.stopbtn;
    case DesktopControlInterface::Control::Previous:
        return ui.prevbtn;
    case DesktopControlInterface::Control::Next:
        return ui.nextbtn;
    }
    return ui.playbtn;
}

} // namespace

void TmainFrm::pressControl(Control control)
{
    pressButton(buttonOf(*m_ui, control));
}

bool TmainFrm::controlEnabled(Control control) const
{
    return buttonOf(*m_ui, control)->isEnabled();
}

int TmainFrm::volumeLevel() const
{
    return m_ui->TrackBar1->value();
}

void TmainFrm::setVolumeLevel(int level)
{
    QSlider *bar = m_ui->TrackBar1;
    bar->setValue(qBound(bar->minimum(), level, bar->maximum()));
}

void TmainFrm::raiseMainWindow()
{
    // Hidden in the tray: the tray's own restore, so MainFormShown stays true to what shows.
    if (!MainFormShown)
        TrayIcon1Restore();
    show();
    raise();
    activateWindow();
}
