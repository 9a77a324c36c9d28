/*
 * Runs one prepared statement on the library connection, opening it first, binds the values to its
 * placeholders in order, and copies the column names and every row into a LibraryQueryResult. ok
 * is set only after preparing, running and reading all succeed; when reading stops on an error,
 * the rows already read are dropped and only the error text is kept.
 */
#include "mediadata/LibraryQuery.h"

#include "mediadata/LibraryDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

LibraryQueryResult runLibraryQuery(const QString &statement, const QVariantList &values)
{
    LibraryQueryResult result;
    if (!LibraryDatabase::ensureOpen(&result.error))
        return result;
    QSqlQuery query(LibraryDatabase::database());
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        result.error = query.lastError().text();
        return result;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        result.error = query.lastError().text();
        return result;
    }
    // The names come from the executed query before any row is stepped, so a statement that finds
    // no rows still reports its columns.
    const QSqlRecord shape = query.record();
    for (int column = 0; column < shape.count(); ++column)
        result.columns.append(shape.fieldName(column));
    while (query.next()) {
        QVariantList row;
        row.reserve(shape.count());
        for (int column = 0; column < shape.count(); ++column)
            row.append(query.value(column));
        result.rows.append(row);
    }
    if (query.lastError().isValid()) {
        result.error = query.lastError().text();
        result.rows.clear();
        return result;
    }
    result.ok = true;
    return result;
}
