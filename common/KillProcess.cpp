#include "KillProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Program file name of a process, from its /proc entry; empty when it cannot be read (a
// kernel thread, a process that just ended).
QString programFileName(const QString &procEntry)
{
    QString target = QFile::symLinkTarget(procEntry + QLatin1String("/exe"));
    // A program file replaced while it runs (an update) reads "<path> (deleted)".
    static const QLatin1String deletedMark(" (deleted)");
    if (target.endsWith(deletedMark))
        target.chop(deletedMark.size());
    return QFileInfo(target).fileName();
}

bool ownedByThisUser(const QString &procEntry)
{
    struct stat info {};
    if (::stat(QFile::encodeName(procEntry).constData(), &info) != 0)
        return false;
    return info.st_uid == ::getuid();
}

bool matches(pid_t pid, const QString &fileName)
{
    if (pid <= 0 || pid == ::getpid())
        return false;
    const QString entry = QStringLiteral("/proc/%1").arg(pid);
    // Never reach into another user's processes, even when running as root.
    return ownedByThisUser(entry) &&
           programFileName(entry).compare(fileName, Qt::CaseInsensitive) == 0;
}

} // namespace

bool KillProcessWithId(qint64 pid, const QString &fileName)
{
    if (!matches(pid_t(pid), fileName))
        return false;
    ::kill(pid_t(pid), SIGKILL);
    return true;
}

bool KillProcess(const QString &fileName)
{
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    QList<pid_t> pids;
    for (const QString &name : names) {
        bool isNumber = false;
        const pid_t pid = name.toInt(&isNumber);
        if (isNumber)
            pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());

    for (const pid_t pid : std::as_const(pids)) {
        if (matches(pid, fileName)) {
            ::kill(pid, SIGKILL);
            return true;
        }
    }
    return false;
}
