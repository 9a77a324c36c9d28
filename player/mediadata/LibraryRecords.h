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

// Writes the six text fields of a record through a view (so the view's rules apply).
bool update(QSqlDatabase db, const QString &view, const LibraryRecord &record, QString *error);
// Deletes a record through a view.
bool remove(QSqlDatabase db, const QString &view, qint64 id, QString *error);

// A record read from a row holding the view columns; absent fields stay empty.
LibraryRecord fromSqlRecord(const QSqlRecord &row);

} // namespace LibraryRecords
