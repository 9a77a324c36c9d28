/*
 * Write-only QIODevice over a raw POSIX descriptor. create opens the file, writeData writes each
 * block in full, hashes it and counts it against the limit, close syncs and closes the file, and
 * remove closes and deletes it. The first error is sticky: once m_errno is set, every later write
 * returns -1.
 */
#include "PackageSink.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

PackageSink::PackageSink(const QString &path, qint64 limit) : m_path(path), m_limit(limit) {}

PackageSink::~PackageSink()
{
    close();
}

bool PackageSink::create()
{
    // O_NOFOLLOW refuses a symlink at the path, O_TRUNC discards a leftover part file, and mode
    // 0600 keeps the file owner-only.
    m_fd = ::open(QFile::encodeName(m_path).constData(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        m_errno = errno;
        return false;
    }
    // The QIODevice itself must also be open for write() to reach writeData; Unbuffered passes
    // each block straight through.
    return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void PackageSink::close()
{
    if (m_fd >= 0) {
        // The data must be on the disk before the file is renamed into place and started.
        if (::fsync(m_fd) != 0 && m_errno == 0)
            m_errno = errno;
        // Only the first error is kept, so a failure in fsync or close never hides an earlier
        // write error.
        if (::close(m_fd) != 0 && m_errno == 0)
            m_errno = errno;
        // Resetting the descriptor lets close run again from remove or the destructor without
        // acting twice.
        m_fd = -1;
    }
    if (isOpen())
        QIODevice::close();
}

bool PackageSink::remove()
{
    close();
    return QFile::remove(m_path);
}

qint64 PackageSink::readData(char *, qint64)
{
    return -1;
}

qint64 PackageSink::writeData(const char *data, qint64 size)
{
    if (m_fd < 0 || m_errno != 0)
        return -1;
    // Written as size > limit - written to avoid overflowing written + size. For example, with a
    // limit of 100 and 90 bytes written, a 20-byte block is refused whole and none of it is
    // written.
    if (size > m_limit - m_written) {
        m_overLimit = true;
        return -1;
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t now = ::write(m_fd, data + done, size_t(size - done));
        if (now < 0) {
            if (errno == EINTR)
                continue;
            m_errno = errno;
            return -1;
        }
        // A write that accepts nothing would loop forever, so it is reported as a full disk.
        if (now == 0) {
            m_errno = ENOSPC;
            return -1;
        }
        done += now;
    }
    // The block is hashed only once it is all on disk, so the hash and the count describe the file
    // exactly.
    m_hash.addData(QByteArrayView(data, size));
    m_written += size;
    return size;
}
