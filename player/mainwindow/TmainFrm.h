#pragma once

#include "shell/MainSettings.h"
#include "shell/PlayerWindows.h"

#include <QWidget>

class QSystemTrayIcon;

// The main window: the player's command centre. It carries the settings fields and the
// playback state that the other windows read by name.
class TmainFrm : public QWidget, public MainSettings
{
    Q_OBJECT
public:
    explicit TmainFrm(QWidget *parent = nullptr);
    // Writes the settings: the main window's destruction is the normal end of a run.
    ~TmainFrm() override;

    void wire(const PlayerWindows &windows);
    const PlayerWindows &windows() const { return m_windows; }

    // Playback state shared with the other windows.
    int EngineKind = 0;
    bool Stopped = false;
    bool UserStopped = false;
    int LoopCount = 1;
    bool AutoVideo = true;
    bool VideoPending = false;
    bool FullScreen = false;
    QWidget *VideoHost = nullptr;
    int ChannelMode = 0;

    // The application's "main window shown" flag; the message loop shows the window only when
    // it is set, and the tray commands toggle it.
    bool MainFormShown = true;

    QSystemTrayIcon *TrayIcon1 = nullptr;

    void TrayIcon1Restore();

    bool PlayMedia(const QString &path, const QString &title);
    void AddPlayMenuItem(const QString &path);
    void ShowWelcomeTip();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PlayerWindows m_windows;
};
