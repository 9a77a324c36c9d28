#pragma once

#include "PlayerWindows.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
class SongTextDisplay;

// The player from its application object to the end of its message loop: the permanent
// windows in their fixed order, the command line, and the start-up error box.
class PlayerSession
{
public:
    PlayerSession();
    ~PlayerSession();
    PlayerSession(const PlayerSession &) = delete;
    PlayerSession &operator=(const PlayerSession &) = delete;

    // Creates the seven permanent windows, main window first, and wires them together.
    void createWindows();
    // The same in two steps, as run() takes them: the main window alone, then the other six
    // with the song-text keeper, the wiring and the tray icon.
    void createMainWindow();
    void createOtherWindows();
    // Whether the main window can be shown, and painted, before the other windows exist:
    // when nothing on the command line can hide it ("/hide") and no skin is worn (a skin's
    // frames are set on all panel windows together, which re-creates a window already shown).
    bool canShowMainWindowFirst(const QStringList &arguments) const;
    // Shows the main window alone, its buttons as they stand before any medium, and returns
    // once it has painted (or after 0.2 s: a window the desktop keeps unexposed never paints).
    void showMainWindowFirst();
    // Applies the arguments (without the program name) and shows the main window unless the
    // command line hid it.
    void start(const QStringList &arguments);

    const PlayerWindows &windows() const { return m_windows; }
    QList<QWidget *> windowsInCreationOrder() const;

    // Start-up steps 2 to 9 under one error trap, then the message loop; always returns 0.
    static int run(const QStringList &arguments);

    static const QString StartUpErrorText;

    // Runs start-up steps under the error trap: an error that escapes them shows the start-up
    // error box and returns false.
    static bool runTrapped(const std::function<void()> &steps);

private:
    PlayerWindows m_windows;
    std::unique_ptr<QWidget> m_owned[7];
    std::unique_ptr<SongTextDisplay> m_songText;
    bool m_mainPaintedFirst = false; // showMainWindowFirst saw the first paint
};
