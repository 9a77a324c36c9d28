#pragma once

#include <QList>
#include <QString>

// The shared settings file, in the common initialization-file format: "[section]" lines open
// sections, "key=value" lines inside them are entries; names match without regard to letter
// case. The text is GB18030, or UTF-8 when the file starts with a UTF-8 byte-order mark.
//
// Reads see the file as it is on disk: the file is read and split into lines once and kept
// while its inode, size and times stay the same (a file changed within the last two seconds is
// read again each time, as file times have a coarse tick), so a program reading many keys of a
// large file reads it once, not once per key. What a write wrote is kept the same way.
//
// A write re-reads the whole file under an advisory lock, changes the lines of its keys (one
// key or many, in one pass), writes the result to a new file and renames it over the old one.
// So the player and the update tool never lose each other's keys when they write at the same
// moment, and a crash or a full disk leaves the old file whole. Every line the write does not
// touch keeps its bytes. A file that exists but cannot be read is never written: a write would
// replace everything in it with the few keys being written.
class IniFile
{
public:
    static constexpr int MaxValueLength = 2047;

    struct Entry
    {
        QString section;
        QString key;
        QString value;
    };

    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // Each returns false when the file could not be written; errorString() then names the file
    // and the cause, and the file is as it was.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    // Writes the entries in their order in one locked pass and one rename: all or none.
    bool write(const QList<Entry> &entries);

    QString errorString() const { return m_error; }

    // How long a write waits for another writer's lock before it gives up (5 s by default).
    static void setLockWaitForTesting(int milliseconds);

private:
    QString m_path;
    QString m_error;
};
