#pragma once

#include <QList>
#include <QString>

#include <functional>

class QObject;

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
// replace everything in it with the few keys being written. Nor is a file its mode makes
// read-only: someone made it so to keep it as it is, and a rename would replace it all the same.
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
    // Waits for another writer's lock (up to 5 s) and for the disk: while the program runs, its
    // windows use writeInBackground instead.
    bool write(const QList<Entry> &entries);

    // The same write on the settings writer's thread, for callers on the window thread. The
    // writes run one at a time in the order asked, and the application's end waits for them;
    // until one has run, reads in this process already see its values. done gets the outcome
    // on context's thread, and is dropped when context is gone by then. A write() called
    // meanwhile does not wait for the queued ones.
    using WriteDone = std::function<void(bool written, const QString &error)>;
    void writeInBackground(const QList<Entry> &entries, QObject *context = nullptr,
                           WriteDone done = {}) const;
    // Waits until every background write asked so far has run: for a caller that is about to
    // remove or replace the file by other means.
    static void finishBackgroundWrites();

    QString errorString() const { return m_error; }

    // How long a write waits for another writer's lock before it gives up (5 s by default).
    static void setLockWaitForTesting(int milliseconds);

private:
    QString m_path;
    QString m_error;
};
