#pragma once

#include "mediadata/LibraryRecord.h"
#include "mediadata/LibraryService.h"
#include "mediadata/LibraryStatements.h"

#include <QAbstractTableModel>
#include <QList>

#include <atomic>
#include <functional>
#include <memory>

class QItemSelectionModel;

// The library query of the list window: the result of one category statement, shown by the
// grid in two columns ("名称", "说明"), with a cursor on one record.
//
// Everything it reads comes from the library's thread (LibraryService): opening a statement
// asks for its first page and shows it as soon as it arrives, then asks for the count; the
// pages after it are read as the grid scrolls to them (fetchMore). Until the first page of a
// new statement arrives the rows shown stay, and a statement opened before it overtakes it.
//
// The cursor keeps the flags the player's stepping relies on: Bof is set when the result is
// opened (the first record is current) and by an attempt to move before the first record;
// Eof by an attempt to move past the last record (or an empty result). Such an attempt
// leaves the cursor where it was. Any move that succeeds, including a click in the grid,
// clears both. A step past the rows read so far waits for the next page (isMovePending).
class LibraryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int PageSize = 128;

    // The outcome of an edit or a delete: written, refused by the database (error), or not
    // done because someone else changed or removed the record (current holds it as it is
    // now; gone when the view no longer has it).
    struct Edit
    {
        bool ok = false;
        bool conflict = false;
        bool gone = false;
        QString error;
        bool alreadyReported = false;
        LibraryRecord current;
    };
    using EditDone = std::function<void(const Edit &)>;

    explicit LibraryModel(LibraryService *service, QObject *parent = nullptr);

    // Starts reading the category statement of a view code with a search text (none: the whole
    // view). opened or failed follows.
    void open(int code, const QString &text);
    // Reads the statement shown again from its start, keeping the current record when it is
    // among the first rows; done by itself when another desktop changed the library.
    void refresh();
    // Whether a statement has been shown (the query is open).
    bool isOpen() const { return m_open; }
    bool isOpening() const { return m_opening; }
    const LibraryStatement &statement() const { return m_statement; }
    const QString &view() const { return m_view; }
    int code() const { return m_code; }
    const QString &searchText() const { return m_text; }
    // The number of records: counted once the count has come, the rows read until then.
    int recordCount() const;
    bool isCounted() const { return m_count >= 0; }

    // The record at a row read so far (id, name, description, address); an empty record (id
    // 0) for any other row.
    LibraryRecord record(int row) const;
    LibraryRecord currentRecord() const { return record(currentRow()); }
    // Reads the whole current record as the view holds it now (for the record window).
    void readCurrent(QObject *context, std::function<void(const LibraryReply &)> done);

    // The cursor.
    int currentRow() const;
    void setCurrentRow(int row);
    void First();
    void Next();
    void Prior();
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool isMovePending() const { return m_movePending; }

    // Writes changed over the record shown (committed at once) when nobody changed it since.
    // On success the row shows the record as written, even when it no longer belongs to the
    // view, until the statement runs again; on a conflict it shows the record as it is now.
    void postCurrent(const LibraryRecord &shown, const LibraryRecord &changed, QObject *context,
                     EditDone done);
    // Deletes the current record; the next record becomes current.
    void deleteCurrent(QObject *context, EditDone done);

    QItemSelectionModel *selection() const { return m_selection; }
    LibraryService *service() const { return m_service; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    // The first page of a statement has arrived and is shown.
    void opened();
    // A statement could not be read; what was shown stays.
    void failed(const LibraryReply &reply);
    void counted(int count);
    // A step past the rows read so far has been made now that its page arrived (or not, at the
    // end of the records: Eof is set then).
    void moveDone();

private:
    void start(int code, const QString &text, qint64 keepCurrent);
    void requestCount();
    void appendPage(const LibraryReply &reply);
    void moveTo(int row);
    void replaceRow(qint64 id, const LibraryRecord &record);
    int rowOf(qint64 id) const;

    LibraryService *m_service = nullptr;
    LibraryStatement m_statement;
    QString m_view;
    int m_code = 0;
    QString m_text;
    bool m_open = false;
    bool m_opening = false;
    QList<LibraryRecord> m_rows;
    bool m_more = false;
    bool m_fetching = false;
    qint64 m_count = -1;
    // The newest request for rows; a reply of an older one is dropped, and one not started yet
    // is not run at all.
    std::shared_ptr<std::atomic<quint64>> m_latest;
    QItemSelectionModel *m_selection = nullptr;
    bool m_bof = true;
    bool m_eof = true;
    bool m_cursorMoving = false;
    bool m_movePending = false;
};
