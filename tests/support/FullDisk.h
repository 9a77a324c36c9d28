#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// A folder on a disk that fills up after a few kilobytes, for the saves that must survive it.
// Where the test may mount (as root, or in a namespace of its own) the folder is a small tmpfs
// and the cause is a true full disk (ENOSPC). Elsewhere the process's file-size limit stands in
// for it while armed: writes past the limit come back short, then fail with EFBIG, which is what
// a save sees of a full disk as well. SIGXFSZ is ignored so the process lives on.
class FullDisk
{
public:
    explicit FullDisk(qint64 capacity) : m_capacity(capacity)
    {
        const QByteArray options = "size=" + QByteArray::number(capacity);
        m_mounted = ::geteuid() == 0 &&
                    ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                            options.constData()) == 0;
    }
    ~FullDisk()
    {
        disarm();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    QString file(const QString &name) const { return m_dir.filePath(name); }
    bool isTmpfs() const { return m_mounted; }
    // The words the save's message must hold for the cause this disk gives.
    QString cause() const
    {
        return m_mounted ? QStringLiteral("磁盘空间不足") : QStringLiteral("文件超出了系统允许的大小");
    }

    // Puts the limit in force for the code under test (the tmpfs is always full).
    void arm()
    {
        if (m_mounted || m_armed)
            return;
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = rlim_t(m_capacity);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        m_armed = true;
    }
    void disarm()
    {
        if (!m_armed)
            return;
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
        m_armed = false;
    }

private:
    QTemporaryDir m_dir;
    qint64 m_capacity;
    bool m_mounted = false;
    bool m_armed = false;
    rlimit m_saved = {};
    void (*m_oldHandler)(int) = SIG_DFL;
};
