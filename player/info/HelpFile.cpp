/*
 * Hands the help files beside the program to a viewer program one at a time. Each runs as an
 * unparented QProcess, and the next file is tried only when the viewer failed to start or exited
 * abnormally or with a nonzero code. open builds the list. tryInTurn walks it asynchronously,
 * calling itself again from the process signals. The failure callback runs once the list is used
 * up.
 */
#include "HelpFile.h"

#include "AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace HelpFile {

QString chmPath(const QString &programFolder)
{
    return AppPaths::joinPath(programFolder, QStringLiteral("help.chm"));
}

QString guidePath(const QString &programFolder)
{
    return AppPaths::joinPath(AppPaths::joinPath(programFolder, QStringLiteral("guide")),
                              QStringLiteral("index.html"));
}

QString noViewerText(const QString &guide)
{
    return QStringLiteral("没有找到可以显示帮助的浏览器。\n请安装一个网页浏览器,或直接打开用户指南:\n%1")
        .arg(QDir::toNativeSeparators(guide));
}

namespace {

void tryInTurn(QStringList paths, const QString &viewer, const std::function<void()> &failed)
{
    // Reached when every file was refused: the failure callback runs here, from the last process's
    // signal.
    if (paths.isEmpty()) {
        failed();
        return;
    }
    const QString path = paths.takeFirst();
    // No parent: a viewer that stays open (a browser run by xdg-open) must outlive the player
    // rather than be ended with it.
    auto *process = new QProcess;
    process->setProgram(viewer);
    process->setArguments({QUrl::fromLocalFile(path).toString()});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // paths is captured after takeFirst, so a retry starts at the following file; a normal exit
    // with code 0 ends the walk.
    auto next = [process, paths, viewer, failed](bool shown) {
        process->deleteLater();
        if (!shown)
            tryInTurn(paths, viewer, failed);
    };
    QObject::connect(process, &QProcess::finished, process,
                     [next](int code, QProcess::ExitStatus status) {
                         next(status == QProcess::NormalExit && code == 0);
                     });
    // Only a failure to start counts here. A crash also emits finished, which alone decides, so
    // one process never calls next twice.
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [next](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             next(false);
                     });
    process->start();
}

} // namespace

bool open(const QString &programFolder, const QString &viewer,
          std::function<void(const QString &guide)> noViewer)
{
    // Few Linux desktops have a viewer for compiled help; when none takes the file, the guide
    // is still better than nothing.
    QStringList paths;
    for (const QString &path : {chmPath(programFolder), guidePath(programFolder)}) {
        if (QFileInfo(path).isFile())
            paths.append(path);
    }
    if (paths.isEmpty())
        return false;
    // The guide's path goes to noViewer even when only help.chm exists.
    const QString guide = guidePath(programFolder);
    tryInTurn(paths, viewer, [noViewer, guide] {
        if (noViewer)
            noViewer(guide);
    });
    return true;
}

} // namespace HelpFile
