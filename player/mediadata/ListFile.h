#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Play-list files: one entry per line, each followed by CR LF, in GB18030.
//
// Reading goes by the file's extension. ".pls" files written by other players hold a
// "[playlist]" section whose FileN= values are the entries, and ".m3u"/".m3u8" files hold
// "#" comment lines; taking those lines as entries would give entries that can never play,
// so only the media lines are taken. Our own lists (".mls", and ".pls" without a section,
// which is what saving without an extension gives) are read line by line as they stand.
namespace ListFile {

// Entries held by a list file's bytes; suffix is the file's extension without the dot.
QStringList parse(const QByteArray &bytes, const QString &suffix);
// The bytes of a list file holding entries.
QByteArray format(const QStringList &entries);

// Reads a list file; on failure returns false with the system's error text in error.
bool load(const QString &path, QStringList *entries, QString *error);
// Writes a list file, replacing an existing one whole: a failed write leaves the old file.
bool save(const QString &path, const QStringList &entries, QString *error);

// The name a save dialog answer stands for: ".pls" is added when no extension was typed.
QString withDefaultExtension(const QString &path);

} // namespace ListFile
