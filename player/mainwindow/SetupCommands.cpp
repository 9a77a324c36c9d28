// "系统设置": the settings dialog filled from the main window, and OK applied to it.
#include "TmainFrm.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "setup/SetupDialog.h"
#include "ui_TmainFrm.h"

#include <QSystemTrayIcon>

void TmainFrm::N2Click()
{
    SetupState before;
    before.AutoPlay = AutoPlay;
    before.AutoRun = AutoRun;
    before.SearchLevel = SearchLevel;
    before.TrayVisible = TrayIcon1->isVisible();
    before.MainVisible = isVisible();
    before.Background = background();
    before.Stretch = backgroundStretched();
    before.BgFile = BgFile;
    before.RememberPositions = RememberPositions;

    IniFile settings(AppPaths::settingsFile());
    SetupState after;
    if (RunSetupDialog(this, &settings, before, &after))
        ApplySetup(before, after, *this);
}

void TmainFrm::setBackground(const QPixmap &picture, bool stretch, const QString &file)
{
    setBackground(picture, stretch);
    BgFile = file;
    // The built-in look applied again later (原始界面) keeps the stretch chosen here.
    StretchImage = stretch;
}

void TmainFrm::removeBackground()
{
    m_ui->Image1->setPixmap(QPixmap());
    BgFile.clear();
}

void TmainFrm::setTrayVisible(bool visible)
{
    TrayIcon1->setVisible(visible);
}

void TmainFrm::setMainVisible(bool visible)
{
    // Without a notification area nothing could bring a hidden player back.
    if (!visible && !(trayAvailable && trayAvailable())) {
        minimizeWithoutTray();
        return;
    }
    MainFormShown = visible;
    setVisible(visible);
}

void TmainFrm::setAutoRun(bool on)
{
    AutoRun = on;
}

void TmainFrm::setSearchLevel(int level)
{
    SearchLevel = level;
}

void TmainFrm::setRememberPositions(bool on)
{
    RememberPositions = on;
}
