#include "InstanceMarker.h"

#include "AppPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A folder of ours that no other user can write: a real folder (not a link), owned by us,
// closed to everyone else. A folder of ours with looser rights (an older version made it so)
// is closed; one of another user is never used.
bool isPrivateFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info = {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

// The user's runtime folder is private by definition. Without one, the marker lives in a
// folder of the user's own in the shared temporary folder; anyone can create that name first,
// as a link to a file of the user's or as a folder of their own, so it is checked before use.
// When the check fails, a folder in the user's home stands in for it.
QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isWritable())
        return runtime;
    const QString shared = QDir::tempPath() + QStringLiteral("/velmaris-%1").arg(::getuid());
    if (isPrivateFolder(shared))
        return shared;
    const QString home =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/velmaris");
    QDir().mkpath(home);
    return home;
}

// Opens the marker without following a link planted in its place, and only when it is a
// plain file of ours: truncating it must never reach a file of someone else's choosing.
int openMarker(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return -1;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

InstanceMarker::InstanceMarker(const QString &name)
    : m_path(AppPaths::joinPath(runtimeFolder(), name))
{
    m_fd = openMarker(m_path);
}

InstanceMarker::~InstanceMarker()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InstanceMarker::tryTake()
{
    if (m_fd < 0)
        return false;
    m_held = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    if (m_held) {
        const QByteArray pid = QByteArray::number(qint64(::getpid()));
        if (::ftruncate(m_fd, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(m_fd, pid.constData(), pid.size(), 0);
        }
    }
    return m_held;
}

qint64 InstanceMarker::holderPid() const
{
    char text[32] = {};
    if (m_fd < 0 || ::pread(m_fd, text, sizeof text - 1, 0) <= 0)
        return 0;
    return QByteArray(text).trimmed().toLongLong();
}

bool InstanceMarker::waitAndTake(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!tryTake()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}
