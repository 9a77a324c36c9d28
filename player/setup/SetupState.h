#pragma once

#include <QPixmap>
#include <QString>

// What the settings dialog shows of the main window and gives back on OK.
struct SetupState
{
    bool AutoPlay = true;
    bool AutoRun = false;
    int SearchLevel = 2;
    bool TrayVisible = false;
    bool MainVisible = true;
    QPixmap Background; // the main window's background picture; null when it has none
    bool Stretch = true;
    QString BgFile;
    bool RememberPositions = true;
};

// The main window's side of OK: each call changes one thing the dialog set.
class SetupTarget
{
public:
    virtual ~SetupTarget() = default;
    virtual void setBackground(const QPixmap &picture, bool stretch, const QString &file) = 0;
    virtual void removeBackground() = 0;
    virtual void setAutoPlay(bool on) = 0;
    virtual void setTrayVisible(bool visible) = 0;
    virtual void setMainVisible(bool visible) = 0;
    virtual void setAutoRun(bool on) = 0;
    virtual void setSearchLevel(int level) = 0;
    virtual void setRememberPositions(bool on) = 0;
};

// Applies the dialog's result in a fixed order: background, disc play, tray icon (only when it
// changes), main window, autostart, search depth, resume positions. Showing the main window after the tray icon
// matters: the window is never left hidden while the icon to bring it back is gone.
void ApplySetup(const SetupState &before, const SetupState &after, SetupTarget &target);
