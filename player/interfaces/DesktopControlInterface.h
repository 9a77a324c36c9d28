#pragma once

#include <QString>

// What the desktop's media controls (media keys, panel widgets, command-line controllers) ask
// of the main window. Each command runs exactly what the window's own button or key runs, so
// a remote click and a real click cannot drift apart. TmainFrm implements it.
class DesktopControlInterface
{
public:
    enum class Control { Play, Stop, Previous, Next };

    // Runs the button's command as a click on it would, the key table's way.
    virtual void pressControl(Control control) = 0;
    // Whether the button is enabled now, as the button refresh (UpdateButtons) left it.
    virtual bool controlEnabled(Control control) const = 0;
    // The main window's volume bar, 0..1000; moving it sets the mixer as a drag does.
    virtual int volumeLevel() const = 0;
    virtual void setVolumeLevel(int level) = 0;
    // Brings the main window to the front, out of the tray when it hides there.
    virtual void raiseMainWindow() = 0;
    // Ends the player as its exit entry does.
    virtual void quitPlayer() = 0;
    // Plays a path or address as the URL window's play command does once confirmed.
    virtual void playAddress(const QString &address) = 0;

protected:
    ~DesktopControlInterface() = default;
};
