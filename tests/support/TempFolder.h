#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ftw.h>

// A scratch folder for one test, removed with it.
class TempFolder
{
public:
    TempFolder() = default;
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    // What it holds goes by the bytes of the names: Qt's own removal cannot name a file whose
    // name is not UTF-8, and would leave it behind.
    ~TempFolder()
    {
        ::nftw(QFile::encodeName(path()).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile out(file(name));
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile in(file(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private:
    static int removeEntry(const char *name, const struct stat *, int, struct FTW *where)
    {
        if (where->level > 0)
            ::remove(name);
        return 0;
    }

    QTemporaryDir m_dir;
};
