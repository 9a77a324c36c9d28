#include "InstanceMarker.h"

#include "AppPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
QString runtimeFolder()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isWritable())
        folder = QDir::tempPath() + QStringLiteral("/velmaris-%1").arg(::getuid());
    QDir().mkpath(folder);
    return folder;
}
} // namespace

InstanceMarker::InstanceMarker(const QString &name)
    : m_path(AppPaths::joinPath(runtimeFolder(), name))
{
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
    return m_held;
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
