#pragma once

#include "mediadata/LibraryRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Filling the library with the user's own streams from a list file: ".m3u"/".m3u8" (names from
// "#EXTINF" lines), ".pls" (names from "TitleN" keys), or any other text with one address a
// line. An entry without a name is named after its address.
namespace LibraryImport {

struct Entry
{
    QString name;
    QString address;
};

// The entries of a list file's bytes; suffix is the file's extension without the dot.
// Lines without an address are skipped, control characters dropped. A list that is not UTF-8
// is read in the encoding ICU's detector finds, GB18030 when it is unsure.
QList<Entry> parse(const QByteArray &bytes, const QString &suffix);
// The entries with relative addresses (of either system's form) taken from folder, the list's
// own folder, as the player that wrote the list meant them.
QList<Entry> resolved(QList<Entry> entries, const QString &folder);
// The name an address stands for when its list gives none: the file name without its
// folders (Windows or POSIX) and extension, else the host, else the address itself.
QString nameFromAddress(const QString &address);
// The entries as records of a view code: of its category, and of its region or genre when
// the code names one.
QList<LibraryRecord> recordsFor(int code, const QList<Entry> &entries);

// Reads a list file and adds its entries (relative ones from the list's folder) to the view code's category in one transaction on
// the library connection (which must be open): all of them or none. Returns the number of
// records added, or -1 with the file's or the driver's error text.
int importFile(const QString &path, int code, QString *error);

} // namespace LibraryImport
