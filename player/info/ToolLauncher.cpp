/*
 * Builds the path of the program called tool inside the program folder and hands it, with one
 * option, to the starter given at construction. The /tip start keeps a flag, so it succeeds at
 * most once per launcher.
 */
#include "ToolLauncher.h"

#include "AppPaths.h"

#include <QFileInfo>
#include <QProcess>

const QString ToolLauncher::UpdateErrorText =
    QStringLiteral("在线升级程序Tool.exe调用出错或不存在!");

ToolLauncher::ToolLauncher(QString programFolder, Starter starter)
    : m_programFolder(std::move(programFolder)), m_starter(std::move(starter))
{
}

QString ToolLauncher::toolPath() const
{
    return AppPaths::joinPath(m_programFolder, QStringLiteral("tool"));
}

bool ToolLauncher::start(const QString &option)
{
    const QString program = toolPath();
    // A missing path or a folder returns false without calling the starter.
    if (!QFileInfo(program).isFile())
        return false;
    return m_starter(program, {option}, m_programFolder);
}

bool ToolLauncher::startUpdate()
{
    return start(QStringLiteral("/update"));
}

bool ToolLauncher::startTipOnce()
{
    if (m_tipToolStarted)
        return false;
    m_tipToolStarted = start(QStringLiteral("/tip"));
    return m_tipToolStarted;
}

bool ToolLauncher::startDetached(const QString &program, const QStringList &arguments,
                                 const QString &workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}
