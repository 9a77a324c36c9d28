#pragma once

#include "mediadata/LibraryRecord.h"
#include "mediadata/LibraryStatements.h"

#include <QList>
#include <QString>

// Reading a category statement a page at a time on this thread's library connection (which
// must be open): the grid shows the first page as soon as it is read and the next ones as the
// user scrolls, each taken after the last id of the one before (a keyset page, as quick at the
// end of a million records as at the start), and the number of records is counted apart.
//
// A search is narrowed before the statement's own conditions decide: a text of one or two
// characters by the table of such pieces, a longer one by the trigram index, an ASCII text by
// the joined search text; what the statement finds is the same either way.
namespace LibraryPages {

// The records of the statement after the record afterId (0: from the first), in id order, at
// most limit of them. Only the columns the grid and playing need are read (id, 名称, 说明, 地址);
// the whole record of one id comes from readRecord.
bool read(const LibraryStatement &statement, qint64 afterId, int limit,
          QList<LibraryRecord> *records, QString *error);
// The number of records the statement finds.
bool count(const LibraryStatement &statement, qint64 *count, QString *error);
// One whole record as the view shows it now; found is false when it is not (any longer) there.
bool readRecord(const QString &view, qint64 id, LibraryRecord *record, bool *found, QString *error);

} // namespace LibraryPages
