#pragma once

#include <QString>

// Time-tagged lyrics kept beside a song under its name ("song.mp3" and "song.lrc"), as
// players and lyrics tools save them. The file may be UTF-8, GB18030 or Big5 (or any other
// encoding caption files come in) and is read as caption files are. Both calls read the disk:
// they belong on a worker thread.
namespace LrcFile {

// Larger files are no lyrics: they are left unread rather than held in memory.
constexpr qint64 MaxBytes = 1024 * 1024;

// The lyrics file beside the local medium at mediumPath ("song.lrc", any letter case of the
// extension), or the empty text when there is none or the medium is not a local file.
QString findBeside(const QString &mediumPath);

// The text of the lyrics file at path; false when it cannot be read or is larger than MaxBytes.
bool read(const QString &path, QString *text);

} // namespace LrcFile
