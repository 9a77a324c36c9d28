#pragma once

#include <QCryptographicHash>
#include <QIODevice>
#include <QString>

// Where a downloaded package goes: a new file, written as the bytes arrive, hashed on the way
// (so the package is never read back whole into memory to be checked), and closed to any byte
// past the size the signed manifest announced (so an endless answer cannot fill the disk).
// A write the disk refuses fails at once with the system's errno kept, so a full disk is told
// as such; the file is written unbuffered for that reason.
class PackageSink : public QIODevice
{
public:
    PackageSink(const QString &path, qint64 limit);
    ~PackageSink() override;

    // Creates the file (never through a link); false with lastError() set when it cannot.
    bool create();
    void close() override;
    bool isSequential() const override { return true; }

    qint64 written() const { return m_written; }
    QByteArray sha256() const { return m_hash.result(); }
    // More bytes came than the limit allows.
    bool overLimit() const { return m_overLimit; }
    // errno of the write that failed, 0 when none did.
    int lastError() const { return m_errno; }
    bool remove();
    QString fileName() const { return m_path; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QString m_path;
    qint64 m_limit;
    int m_fd = -1;
    qint64 m_written = 0;
    bool m_overLimit = false;
    int m_errno = 0;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};
