/*
 * Writes records to the media table through prepared statements with every value bound, and reads
 * one back by column name. insert packs up to a hundred rows into each insert statement, and
 * insertAll wraps it in a transaction of its own. update and remove act on the table itself, but
 * only while the named view still holds the id. update also requires the stored fields to equal
 * the shown ones, so a record changed elsewhere is left untouched and reported through written.
 */
#include "mediadata/LibraryRecords.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace LibraryRecords {
namespace {

// The drivers bind a null text as NULL; the columns hold the empty text instead.
QVariant text(const QString &value)
{
    // Every text column is declared not null with an empty default, so a null QString must reach
    // the driver as the empty text.
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

QString field(const QSqlRecord &row, const QString &name)
{
    const int index = row.indexOf(name);
    // A column the row does not have gives a null QString.
    return index < 0 ? QString() : row.value(index).toString();
}

} // namespace

bool insert(QSqlDatabase db, const QList<LibraryRecord> &records, QString *error)
{
    // Many rows to a statement: on a server each statement is a round trip and fires the
    // change notice once, which took as long as the rows themselves.
    constexpr qsizetype RowsPerStatement = 100;
    const QString columns =
        QStringLiteral("insert into media (名称, 地址, 国别, 说明, 类型, 内容, region) values ");
    const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?, ?)");
    QSqlQuery query(db);
    qsizetype prepared = 0;
    for (qsizetype first = 0; first < records.size(); first += RowsPerStatement) {
        // For 250 records the batches are 100, 100 and 50 rows. The statement is prepared for 100
        // rows and reused for the second batch, then prepared again for the last 50.
        const qsizetype rows = qMin(RowsPerStatement, records.size() - first);
        if (rows != prepared) {
            QStringList values(rows, row);
            if (!query.prepare(columns + values.join(QStringLiteral(", ")))) {
                *error = query.lastError().text();
                return false;
            }
            prepared = rows;
        }
        // Seven values are bound per row, in the column order of the statement, so the
        // placeholders of all rows in a batch are filled positionally one after another.
        for (qsizetype index = first; index < first + rows; ++index) {
            const LibraryRecord &record = records.at(index);
            query.addBindValue(text(record.name));
            query.addBindValue(text(record.address));
            query.addBindValue(text(record.country));
            query.addBindValue(text(record.description));
            query.addBindValue(text(record.type));
            query.addBindValue(text(record.content));
            // A negative region is bound as a typed null int, so the column holds NULL, which
            // fromSqlRecord turns back into -1.
            query.addBindValue(record.region < 0 ? QVariant(QMetaType::fromType<int>())
                                                 : QVariant(record.region));
        }
        if (!query.exec()) {
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

bool insertAll(QSqlDatabase db, const QList<LibraryRecord> &records, QString *error)
{
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    if (!insert(db, records, error)) {
        // insert has already set the error text, and the rollback undoes the batches that were
        // written before the failure.
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        // A failed commit still leaves the transaction open, so it is rolled back explicitly.
        db.rollback();
        return false;
    }
    return true;
}

bool update(QSqlDatabase db, const QString &view, const LibraryRecord &shown,
            const LibraryRecord &changed, bool *written, QString *error)
{
    // The table is written directly, so the driver's count of changed rows is true on both
    // engines (SQLite does not count what a view's trigger changed); the view's condition and
    // the shown values decide whether the record is still the one the user edited.
    QSqlQuery query(db);
    // Any stored field that differs from the shown one, or a view no longer holding the id, makes
    // the statement match no row. Nothing is then written and written becomes false.
    query.prepare(QStringLiteral("update media set 名称 = ?, 地址 = ?, 国别 = ?, 说明 = ?, 类型 = ?, "
                                 "内容 = ? where id = ? and exists (select 1 from %1 where id = ?) "
                                 "and 名称 = ? and 地址 = ? and 国别 = ? and 说明 = ? and 类型 = ? "
                                 "and 内容 = ?")
                      .arg(view));
    for (const QString *value : {&changed.name, &changed.address, &changed.country,
                                 &changed.description, &changed.type, &changed.content})
        query.addBindValue(text(*value));
    // The id is bound twice: once for the table's row and once for the view's exists test.
    query.addBindValue(shown.id);
    query.addBindValue(shown.id);
    for (const QString *value : {&shown.name, &shown.address, &shown.country, &shown.description,
                                 &shown.type, &shown.content})
        query.addBindValue(text(*value));
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    *written = query.numRowsAffected() > 0;
    return true;
}

bool remove(QSqlDatabase db, const QString &view, qint64 id, bool *removed, QString *error)
{
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("delete from media where id = ? and exists (select 1 from %1 where id = ?)")
            .arg(view));
    query.addBindValue(id);
    query.addBindValue(id);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    *removed = query.numRowsAffected() > 0;
    return true;
}

LibraryRecord fromSqlRecord(const QSqlRecord &row)
{
    LibraryRecord record;
    const int id = row.indexOf(QStringLiteral("id"));
    // A row without an id column gives 0.
    record.id = id < 0 ? 0 : row.value(id).toLongLong();
    record.name = field(row, QStringLiteral("名称"));
    record.address = field(row, QStringLiteral("地址"));
    record.country = field(row, QStringLiteral("国别"));
    record.description = field(row, QStringLiteral("说明"));
    record.type = field(row, QStringLiteral("类型"));
    record.content = field(row, QStringLiteral("内容"));
    const int region = row.indexOf(QStringLiteral("region"));
    // A missing or NULL region gives -1, the value LibraryRecord uses for none.
    record.region = region < 0 || row.isNull(region) ? -1 : row.value(region).toInt();
    return record;
}

} // namespace LibraryRecords
