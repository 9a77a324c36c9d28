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
// Lines without an address are skipped.
QList<Entry> parse(const QByteArray &bytes, const QString &suffix);
// The name an address stands for when its list gives none: the file name without its
// extension, else the host, else the address itself.
QString nameFromAddress(const QString &address);
// The entries as records of a view code: of its category, and of its region or genre when
// the code names one.
QList<LibraryRecord> recordsFor(int code, const QList<Entry> &entries);

// Reads a list file and adds its entries to the view code's category in one transaction on
// the library connection (which must be open): all of them or none. Returns the number of
// records added, or -1 with the file's or the driver's error text.
int importFile(const QString &path, int code, QString *error);

} // namespace LibraryImport
