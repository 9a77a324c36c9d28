#include "FileSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSave {
namespace {

// Writes all of bytes or reports why not: write(2) may take only part of a buffer, and a
// full disk shows itself first as such a short write, then as ENOSPC.
int writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, p, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        p += written;
        left -= written;
    }
    return 0;
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString cause(int errnoValue)
{
    switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EFBIG:
        return QStringLiteral("文件超出了系统允许的大小");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("磁盘只读");
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case EIO:
        return QStringLiteral("磁盘读写错误");
    default:
        return QString::fromLocal8Bit(std::strerror(errnoValue));
    }
}

QString failedMessage(const QString &path, int errnoValue)
{
    return QStringLiteral("无法保存文件“%1”：%2")
        .arg(QDir::toNativeSeparators(path), cause(errnoValue));
}

bool replace(const QString &path, const QByteArray &bytes, QString *error)
{
    const int failure = replaceFile(path, bytes);
    if (failure != 0 && error)
        *error = failedMessage(path, failure);
    return failure == 0;
}

int replaceFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // A name of our own beside the target, so the rename stays on one file system.
    QByteArray temporary = QFile::encodeName(folder + QLatin1String("/.") + info.fileName() +
                                             QLatin1String(".XXXXXX"));

    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;

    // mkostemp makes the file 0600; the saved file keeps the old one's mode, or gets the
    // mode a newly created file would have.
    struct stat old = {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(path).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    int failure = writeAll(fd, bytes);
    if (failure == 0 && ::fchmod(fd, mode) != 0)
        failure = errno;
    // The data must be on the disk before the rename makes it the file: after a crash the
    // rename could otherwise stand with the data lost.
    if (failure == 0 && ::fdatasync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporary.constData());
        return failure;
    }
    syncFolder(folder);
    return 0;
}

} // namespace FileSave
