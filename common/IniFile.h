#pragma once

#include <QString>

// The shared settings file, in the common initialization-file format: "[section]" lines open
// sections, "key=value" lines inside them are entries; names match without regard to letter
// case. Every read opens the file afresh and every write goes to disk at once.
//
// A write re-reads the whole file under an advisory lock, changes one line, writes the result
// to a temporary file and renames it over the old one. So the player and the update tool never
// lose each other's keys when they write at the same moment, and a crash leaves either the old
// or the new file, never half of one. Every line the write does not touch keeps its bytes.
class IniFile
{
public:
    static constexpr int MaxValueLength = 2047;

    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // Each returns false when the file could not be written; errorString() then names the file.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);

    QString errorString() const { return m_error; }

private:
    bool lookUp(const QString &section, const QString &key, QString *value) const;

    QString m_path;
    QString m_error;
};
