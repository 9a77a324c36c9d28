#pragma once

#include "mediadata/LibraryRecord.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

class QSqlRecord;

// Writing records of the library. Every value is bound as a parameter; the view names come
// from our own table of categories, never from the user.
namespace LibraryRecords {

// Adds records to the table inside the caller's transaction; false with the driver's text.
bool insert(QSqlDatabase db, const QList<LibraryRecord> &records, QString *error);
// Adds records in a transaction of their own: all of them or, on failure, none.
bool insertAll(QSqlDatabase db, const QList<LibraryRecord> &records, QString *error);

// Writes the six text fields of changed over the record shown, when the view still holds that
// record with the values shown; written is false when it does not (another desktop changed,
// moved or deleted it since), and nothing is written then.
bool update(QSqlDatabase db, const QString &view, const LibraryRecord &shown,
            const LibraryRecord &changed, bool *written, QString *error);
// Deletes a record of a view; removed is false when the view no longer holds it.
bool remove(QSqlDatabase db, const QString &view, qint64 id, bool *removed, QString *error);

// A record read from a row holding the view columns; absent fields stay empty.
LibraryRecord fromSqlRecord(const QSqlRecord &row);

} // namespace LibraryRecords
