#include "TmainFrm.h"

#include "AppPaths.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "shell/Autostart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSystemTrayIcon>

TmainFrm::TmainFrm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("mainFrm"));
    setWindowTitle(QStringLiteral("Velmaris"));
    setFixedSize(270, 103);

    const IniFile settings(AppPaths::settingsFile());
    LoadMainSettings(settings, Autostart::forRunningProgram());

    TrayIcon1 = new QSystemTrayIcon(this);
    TrayIcon1->setToolTip(QStringLiteral("多功能媒体播放器 Velmaris"));
}

TmainFrm::~TmainFrm()
{
    IniFile settings(AppPaths::settingsFile());
    Autostart autostart = Autostart::forRunningProgram();
    QString error;
    if (!SaveMainSettings(settings, autostart, StretchImage, &error))
        Dialogs::error(nullptr, QStringLiteral("Velmaris"), error);
}

void TmainFrm::wire(const PlayerWindows &windows)
{
    m_windows = windows;
}

void TmainFrm::TrayIcon1Restore()
{
    MainFormShown = !MainFormShown;
    setVisible(MainFormShown);
}

bool TmainFrm::PlayMedia(const QString &path, const QString &title)
{
    Q_UNUSED(path);
    Q_UNUSED(title);
    return false;
}

void TmainFrm::AddPlayMenuItem(const QString &path)
{
    Q_UNUSED(path);
}

void TmainFrm::ShowWelcomeTip() {}

void TmainFrm::closeEvent(QCloseEvent *event)
{
    event->accept();
    QApplication::quit();
}
