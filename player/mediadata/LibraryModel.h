#pragma once

#include "mediadata/LibraryRecord.h"
#include "mediadata/LibraryStatements.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

class QItemSelectionModel;

// The library query of the list window: the result of one category statement, shown by the
// grid in two columns ("名称", "说明"), with a cursor on one record.
//
// A category can hold a hundred thousand records, so the model never reads them all: running
// a statement reads only the ids of its rows in order (which also gives the record count),
// and the records themselves are read a page at a time when the grid first asks for a row of
// that page, that is as they are scrolled into view. A handful of pages stay cached.
//
// The cursor keeps the flags the player's stepping relies on: Bof is set when the result is
// opened (the first record is current) and by an attempt to move before the first record;
// Eof by an attempt to move past the last record (or an empty result). Such an attempt
// leaves the cursor where it was. Any move that succeeds, including a click in the grid,
// clears both.
class LibraryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int PageSize = 128;

    explicit LibraryModel(QObject *parent = nullptr);

    // Runs a category statement on the library connection (which must be open) for the view
    // it reads. On failure returns false with the driver's text and keeps what was shown.
    bool run(const LibraryStatement &statement, const QString &view, QString *error);
    // Whether a statement has run (the query is open).
    bool isOpen() const { return m_open; }
    const LibraryStatement &statement() const { return m_statement; }
    const QString &view() const { return m_view; }
    int recordCount() const { return int(m_ids.size()); }

    // The record at a row, read from the database when its page is not cached. An empty
    // record (id 0) for a row out of range or one that has gone from the database.
    LibraryRecord record(int row) const;
    LibraryRecord currentRecord() const { return record(currentRow()); }

    // The cursor.
    int currentRow() const;
    void setCurrentRow(int row);
    void First();
    void Next();
    void Prior();
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }

    // Writes a changed current record through the view (committed at once). The row keeps
    // showing the record as written, even when it no longer belongs to the view, until the
    // statement runs again.
    bool postCurrent(const LibraryRecord &record, QString *error);
    // Deletes the current record through the view; the next record becomes current.
    bool deleteCurrent(QString *error);

    QItemSelectionModel *selection() const { return m_selection; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const QList<LibraryRecord> *page(int number) const;
    void dropCache() const;
    void moveTo(int row);

    LibraryStatement m_statement;
    QString m_view;
    bool m_open = false;
    QList<qint64> m_ids;
    mutable QHash<int, QList<LibraryRecord>> m_pages;
    mutable QList<int> m_pageUse; // most recently used last
    QItemSelectionModel *m_selection = nullptr;
    bool m_bof = true;
    bool m_eof = true;
    bool m_cursorMoving = false;
};
