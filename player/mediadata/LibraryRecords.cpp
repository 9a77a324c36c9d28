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
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

QString field(const QSqlRecord &row, const QString &name)
{
    const int index = row.indexOf(name);
    return index < 0 ? QString() : row.value(index).toString();
}

} // namespace

bool insert(QSqlDatabase db, const QList<LibraryRecord> &records, QString *error)
{
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("insert into media (名称, 地址, 国别, 说明, 类型, 内容, region) "
                                      "values (?, ?, ?, ?, ?, ?, ?)"))) {
        *error = query.lastError().text();
        return false;
    }
    for (const LibraryRecord &record : records) {
        query.bindValue(0, text(record.name));
        query.bindValue(1, text(record.address));
        query.bindValue(2, text(record.country));
        query.bindValue(3, text(record.description));
        query.bindValue(4, text(record.type));
        query.bindValue(5, text(record.content));
        query.bindValue(6, record.region < 0 ? QVariant(QMetaType::fromType<int>())
                                             : QVariant(record.region));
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
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

bool update(QSqlDatabase db, const QString &view, const LibraryRecord &record, QString *error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("update %1 set 名称 = ?, 地址 = ?, 国别 = ?, 说明 = ?, 类型 = ?, "
                                 "内容 = ? where id = ?")
                      .arg(view));
    query.addBindValue(text(record.name));
    query.addBindValue(text(record.address));
    query.addBindValue(text(record.country));
    query.addBindValue(text(record.description));
    query.addBindValue(text(record.type));
    query.addBindValue(text(record.content));
    query.addBindValue(record.id);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

bool remove(QSqlDatabase db, const QString &view, qint64 id, QString *error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("delete from %1 where id = ?").arg(view));
    query.addBindValue(id);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

LibraryRecord fromSqlRecord(const QSqlRecord &row)
{
    LibraryRecord record;
    const int id = row.indexOf(QStringLiteral("id"));
    record.id = id < 0 ? 0 : row.value(id).toLongLong();
    record.name = field(row, QStringLiteral("名称"));
    record.address = field(row, QStringLiteral("地址"));
    record.country = field(row, QStringLiteral("国别"));
    record.description = field(row, QStringLiteral("说明"));
    record.type = field(row, QStringLiteral("类型"));
    record.content = field(row, QStringLiteral("内容"));
    const int region = row.indexOf(QStringLiteral("region"));
    record.region = region < 0 || row.isNull(region) ? -1 : row.value(region).toInt();
    return record;
}

} // namespace LibraryRecords
