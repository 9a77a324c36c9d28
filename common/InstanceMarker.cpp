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
