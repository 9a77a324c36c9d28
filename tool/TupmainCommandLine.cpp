// Start-up of the tool: the installed version and the switches of the command line.

#include "Tupmain.h"

#include "AppPaths.h"
#include "Dialogs.h"
#include "KillProcess.h"

#include <QFile>

void Tupmain::ReadInstalledVersion()
{
    QFile file(AppPaths::joinPath(AppPaths::programFolder(), QStringLiteral("sysversion")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The first line, without its line end; the rest of the value is compared byte for byte.
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    FInstalledVersion = line;
}

void Tupmain::HandleCommandLine(const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        Dialogs::error(nullptr, QStringLiteral("Velmaris"), QStringLiteral("该程序不能单独运行!"));
        EndTool();
        return;
    }

    bool requestStarted = false;
    for (const QString &argument : arguments) {
        // Once a request has ended the tool, the switches after it are not carried out.
        if (m_ended)
            return;
        const QString option = argument.toLower();
        if (option == QLatin1String("/kill")) {
            KillProcess(QStringLiteral("velmaris"));
        } else if (option == QLatin1String("/update")) {
            if (m_noDisplay) {
                Dialogs::error(nullptr, QStringLiteral("Velmaris在线升级"),
                               QStringLiteral("没有可用的图形显示，无法打开升级窗口。"));
                continue;
            }
            FAutoMode = false;
            showCentred();
            requestStarted = true;
            StartRequest(rkVersionCheck);
        } else if (option == QLatin1String("/autoupdate")) {
            FAutoMode = true;
            requestStarted = true;
            StartRequest(rkVersionCheck);
        } else if (option == QLatin1String("/tip")) {
            FAutoMode = true;
            requestStarted = true;
            StartRequest(rkTip);
        }
    }
    // With no request under way nothing would ever end a hidden tool.
    if (!requestStarted)
        EndTool();
}
