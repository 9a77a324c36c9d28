#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// What a statement on the library connection gave back: whether it ran, the driver's error
// text when it did not, and every row it returned (column names as the database gives them).
struct LibraryQueryResult
{
    bool ok = false;
    QString error;
    QStringList columns;
    QList<QVariantList> rows;

    // The value of a named column in a row; invalid for an unknown column or row.
    QVariant value(int row, const QString &column) const
    {
        const qsizetype index = columns.indexOf(column);
        return index < 0 || row < 0 || row >= rows.size() ? QVariant() : rows.at(row).value(index);
    }
};

// Runs one statement on the library connection "mydb", opening it first when it is not open
// yet (with the settings file's "Library" section), and reads every row of its result.
// The values are bound to the statement's "?" placeholders in order: pass user text (a
// medium's name, a search word) only this way, never spliced into the statement.
//
//     const LibraryQueryResult found = runLibraryQuery(
//         QStringLiteral("select 内容 from query where 名称 = ?"), {name});
//     if (found.ok && !found.rows.isEmpty())
//         text = found.value(0, QStringLiteral("内容")).toString();
//
// Meant for small results (the song text of one medium); the list window's grid reads its
// categories through LibraryModel, which fetches rows as they are scrolled into view.
LibraryQueryResult runLibraryQuery(const QString &statement, const QVariantList &values);
