#pragma once

#include "mediadata/EntryStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// Play-list files: one entry per line, each followed by CR LF.
//
// Reading goes by the file's extension. ".pls" files written by other players hold a
// "[playlist]" section whose FileN= values are the entries, and ".m3u"/".m3u8" files hold
// "#" comment lines (indented ones too); taking those lines as entries would give entries that
// can never play, so only the media lines are taken. Our own lists (".mls", and ".pls" without
// a section, which is what saving without an extension gives) are read line by line as they
// stand. In the lists of other players an entry that is a relative path is taken relative to
// the list file's folder, as every player does; ours hold full paths and addresses only.
//
// Text: ".m3u8" is UTF-8; ".m3u" and ".pls" are UTF-8 or GB18030 as ICU's detector judges
// the bytes, or, when they are not UTF-8, another encoding the detector is sure of
// (windows-1251, KOI8-R, ISO-8859-1, ...: ListText::detectName); every other list is ours and
// GB18030. A UTF-8 byte-order mark always means UTF-8.
// Saving writes GB18030, except ".m3u8" (UTF-8), and except a ".m3u"/".pls" whose GB18030
// bytes the detector would take for UTF-8: that one gets UTF-8 with a byte-order mark, so a
// save and a load give back every entry.
//
// An entry holding a line feed or carriage return (a file name may) is written to ".m3u" and
// ".m3u8" as its percent-encoded file URI, which reads back as the same name; ".mls" and our
// ".pls" have no escape for it, so saving leaves such an entry out and names it in *left.
// A file name that is not UTF-8 (LocalPath) goes to every list as its file URI, which our
// own lists read back as the name too. Reading, bytes of a UTF-8 list that are not UTF-8 stay
// a file name's own; in a list of another encoding, a relative entry that names nothing is
// taken by the list's bytes for it when those name a file (a GBK list from Windows names the
// files unpacked beside it, whose names are GBK too).
// Entries read from any list lose NUL and, unless they are local paths, every other control
// character (AddressText).
//
// Files are read as a stream straight into an EntryStore: the memory a load takes is about
// that of the entries it gives, and saving encodes from the store without a copy of the list.
namespace ListFile {

// Larger lists are refused with a message: they would take gigabytes and minutes to load,
// and nobody plays a list of millions of entries.
constexpr qint64 MaxFileBytes = qint64(256) * 1024 * 1024;

// Entries held by a list file's bytes; suffix is the file's extension without the dot;
// relative entries are resolved against folder when one is given.
QStringList parse(const QByteArray &bytes, const QString &suffix, const QString &folder = QString());
// The bytes of a list file holding entries, for a file with that extension; entries the
// format cannot hold are left out and added to *left when given.
QByteArray format(const QStringList &entries, const QString &suffix = QString(),
                  QStringList *left = nullptr);

// Reads a list file; on failure returns false with the reason in error and entries as they were.
bool load(const QString &path, EntryStore *entries, QString *error);
bool load(const QString &path, QStringList *entries, QString *error);
// Writes a list file, replacing an existing one whole: a failed write (a full disk too) leaves
// the old file and returns the cause in error ("磁盘空间不足").
// Entries the format cannot hold are left out of the file and added to *left when given.
bool save(const QString &path, const EntryStore &entries, QString *error,
          QStringList *left = nullptr);
bool save(const QString &path, const QStringList &entries, QString *error,
          QStringList *left = nullptr);

} // namespace ListFile
