/*
 * Implements the list window's paged table with a cursor, reading and writing only through jobs
 * handed to LibraryService::submit, whose handlers run back on the model's thread. The shared
 * counter m_latest stamps each request for rows, so replies of a superseded statement are dropped
 * and jobs not yet run are skipped. start reads the first page and replaces the rows, requestCount
 * fills in the total, and fetchMore appends pages after the last row's id. First, Next, Prior and
 * setCurrentRow keep m_bof, m_eof and m_movePending in step with the selection model. postCurrent
 * and deleteCurrent write through LibraryRecords and patch the rows shown without rereading the
 * statement.
 */
#include "mediadata/LibraryModel.h"

#include "mediadata/LibraryCategories.h"
#include "mediadata/LibraryDatabase.h"
#include "mediadata/LibraryPages.h"
#include "mediadata/LibraryRecords.h"

#include <QItemSelectionModel>
#include <QPointer>

namespace {

// The request of a page, run on the library thread.
LibraryService::Job pageJob(const LibraryStatement &statement, qint64 afterId)
{
    // The statement is captured by value, so the job runs on the library thread without touching
    // the model; afterId is the id of the last row held, 0 for the start.
    return [statement, afterId] {
        LibraryReply reply;
        // One row more than shown tells whether another page follows.
        reply.ok = LibraryPages::read(statement, afterId, LibraryModel::PageSize + 1,
                                      &reply.records, &reply.error);
        // With PageSize 128 the job asks for 129 rows: 129 arriving means more is true and the
        // extra row is dropped, 100 arriving means this was the last page.
        reply.more = reply.records.size() > LibraryModel::PageSize;
        if (reply.more)
            reply.records.removeLast();
        return reply;
    };
}

} // namespace

LibraryModel::LibraryModel(LibraryService *service, QObject *parent)
    : QAbstractTableModel(parent), m_service(service),
      m_latest(std::make_shared<std::atomic<quint64>>(0)),
      m_selection(new QItemSelectionModel(this, this))
{
    // m_cursorMoving tells the model's own moves, which set the flags themselves, from a row the
    // user picks in the grid.
    connect(m_selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // A row chosen in the grid is a move that succeeded.
                if (!m_cursorMoving && current.isValid()) {
                    m_bof = false;
                    m_eof = false;
                    m_movePending = false;
                }
            });
    // Another desktop changed the library: the view shown follows, unless one the user asked
    // for is on its way anyway.
    connect(m_service, &LibraryService::changedElsewhere, this, [this] {
        if (!m_opening)
            refresh();
    });
}

void LibraryModel::open(int code, const QString &text)
{
    start(code, text, 0);
}

void LibraryModel::start(int code, const QString &text, qint64 keepCurrent)
{
    // Incrementing before submitting makes every earlier reply fail its check, including page and
    // count replies that captured the old value.
    const quint64 request = ++*m_latest;
    // The skip predicate holds its own reference to the counter and reads it on the library
    // thread, hence the atomic, without touching the model.
    const std::shared_ptr<std::atomic<quint64>> latest = m_latest;
    // Stays true until the newest request answers, so a change made on another desktop does not
    // start a further read meanwhile.
    m_opening = true;
    m_service->submit(
        this,
        [code, text] {
            // The statement depends on the engine, which the library thread knows.
            const LibraryStatement statement =
                LibraryStatements::category(code, text, LibraryDatabase::engine());
            LibraryReply reply = pageJob(statement, 0)();
            reply.statement = statement;
            return reply;
        },
        [this, request, code, text, keepCurrent](const LibraryReply &reply) {
            // A stale reply leaves m_opening to the newer request that is still due.
            if (request != *m_latest)
                return;
            m_opening = false;
            // On failure the rows, statement and cursor stay as they were; only m_opening is
            // cleared.
            if (!reply.ok) {
                emit failed(reply);
                return;
            }
            beginResetModel();
            m_statement = reply.statement;
            m_view = LibraryCategories::tableFor(code);
            m_code = code;
            m_text = text;
            m_open = true;
            m_rows = reply.records;
            m_more = reply.more;
            m_fetching = false;
            m_movePending = false;
            // -1 means not counted yet; the total is known at once only when the first page holds
            // every row.
            m_count = m_more ? -1 : m_rows.size();
            endResetModel();
            // First sets Bof on row 0; a kept record further down moves the cursor and clears it,
            // while a kept record at row 0 is already current and Bof stays set.
            First();
            // A view shown again keeps its current record when it is still among the first rows.
            const int kept = keepCurrent ? rowOf(keepCurrent) : -1;
            if (kept > 0)
                setCurrentRow(kept);
            emit opened();
            if (m_more)
                requestCount();
            else
                emit counted(int(m_count));
        },
        [latest, request] { return request == *latest; });
}

void LibraryModel::refresh()
{
    if (m_open)
        start(m_code, m_text, currentRecord().id);
}

void LibraryModel::requestCount()
{
    // Not incremented: a count still running is dropped by the next open or refresh, but not by a
    // page fetch.
    const quint64 request = *m_latest;
    const std::shared_ptr<std::atomic<quint64>> latest = m_latest;
    const LibraryStatement statement = m_statement;
    m_service->submit(
        this,
        [statement] {
            LibraryReply reply;
            reply.ok = LibraryPages::count(statement, &reply.count, &reply.error);
            return reply;
        },
        [this, request](const LibraryReply &reply) {
            // A failed count is ignored; recordCount keeps reporting the rows read so far.
            if (request != *m_latest || !reply.ok)
                return;
            m_count = reply.count;
            emit counted(int(m_count));
        },
        [latest, request] { return request == *latest; });
}

bool LibraryModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_open && m_more;
}

void LibraryModel::fetchMore(const QModelIndex &parent)
{
    // One page at a time; with no rows there is no last id to read after.
    if (parent.isValid() || !m_more || m_fetching || m_rows.isEmpty())
        return;
    m_fetching = true;
    const quint64 request = *m_latest;
    const std::shared_ptr<std::atomic<quint64>> latest = m_latest;
    m_service->submit(
        this, pageJob(m_statement, m_rows.last().id),
        [this, request](const LibraryReply &reply) {
            if (request != *m_latest)
                return;
            m_fetching = false;
            // A page that could not be read is asked for again at the next scroll.
            if (reply.ok)
                appendPage(reply);
            else if (m_movePending) {
                m_movePending = false;
                emit moveDone();
            }
        },
        [latest, request] { return request == *latest; });
}

void LibraryModel::appendPage(const LibraryReply &reply)
{
    m_more = reply.more;
    if (!reply.records.isEmpty()) {
        // New rows go at the end: with 128 rows held and 128 arriving, rows 128 to 255 are
        // inserted.
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + reply.records.size() - 1));
        m_rows += reply.records;
        endInsertRows();
    }
    // The last page makes the rows the exact total when the count has not come yet; a count
    // arriving later overwrites it.
    if (!m_more && m_count < 0) {
        m_count = m_rows.size();
        emit counted(int(m_count));
    }
    // A Next that waited on this page steps onto its first new row, or sets Eof when the page
    // brought none.
    if (m_movePending) {
        m_movePending = false;
        const int row = currentRow();
        if (row + 1 < m_rows.size()) {
            moveTo(row + 1);
            m_bof = false;
        } else {
            m_eof = true;
        }
        emit moveDone();
    }
}

int LibraryModel::recordCount() const
{
    return m_count >= 0 ? int(m_count) : int(m_rows.size());
}

LibraryRecord LibraryModel::record(int row) const
{
    return row < 0 || row >= m_rows.size() ? LibraryRecord() : m_rows.at(row);
}

void LibraryModel::readCurrent(QObject *context, std::function<void(const LibraryReply &)> done)
{
    // View and id are captured now, so a later move of the cursor does not change which record is
    // read; found false leaves ok true with no record.
    const QString view = m_view;
    const qint64 id = currentRecord().id;
    m_service->submit(context,
                      [view, id] {
                          LibraryReply reply;
                          LibraryRecord record;
                          bool found = false;
                          reply.ok = LibraryPages::readRecord(view, id, &record, &found, &reply.error);
                          if (reply.ok && found)
                              reply.records.append(record);
                          return reply;
                      },
                      std::move(done));
}

int LibraryModel::currentRow() const
{
    const QModelIndex current = m_selection->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void LibraryModel::moveTo(int row)
{
    // The flag spans the selection change so the currentRowChanged handler leaves Bof, Eof and the
    // pending move alone; callers set them.
    m_cursorMoving = true;
    if (row < 0)
        m_selection->clear();
    else
        m_selection->setCurrentIndex(index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    m_cursorMoving = false;
    // The pages after the cursor are read before a step reaches them.
    if (row >= 0 && row + PageSize / 2 >= m_rows.size())
        fetchMore(QModelIndex());
}

void LibraryModel::setCurrentRow(int row)
{
    // A row outside the rows read is ignored and the flags stay as they were.
    if (row < 0 || row >= m_rows.size())
        return;
    moveTo(row);
    m_bof = false;
    m_eof = false;
    m_movePending = false;
}

void LibraryModel::First()
{
    m_movePending = false;
    moveTo(m_rows.isEmpty() ? -1 : 0);
    m_bof = true;
    // An empty result clears the selection and sets both Bof and Eof.
    m_eof = m_rows.isEmpty();
}

void LibraryModel::Next()
{
    // While a page is awaited further steps are ignored, so they do not pile up; with no current
    // row (-1) the step goes to row 0.
    if (m_eof || m_movePending)
        return;
    const int row = currentRow();
    if (row + 1 < m_rows.size()) {
        moveTo(row + 1);
        m_bof = false;
        return;
    }
    if (m_more) {
        // The step waits for the next page; appendPage completes it and emits moveDone.
        m_movePending = true;
        fetchMore(QModelIndex());
        return;
    }
    m_eof = true;
}

void LibraryModel::Prior()
{
    if (m_bof)
        return;
    // Stepping back cancels a step forward still waiting for its page.
    m_movePending = false;
    const int row = currentRow();
    // At row 0, or with no current row, only Bof is set.
    if (row <= 0) {
        m_bof = true;
        return;
    }
    moveTo(row - 1);
    m_eof = false;
}

int LibraryModel::rowOf(qint64 id) const
{
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row).id == id)
            return row;
    return -1;
}

void LibraryModel::replaceRow(qint64 id, const LibraryRecord &record)
{
    const int row = rowOf(id);
    // A record not among the rows read leaves the rows unchanged.
    if (row < 0)
        return;
    m_rows[row] = record;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void LibraryModel::postCurrent(const LibraryRecord &shown, const LibraryRecord &changed,
                               QObject *context, EditDone done)
{
    const QString view = m_view;
    LibraryRecord written = changed;
    // The shown record's id is carried onto the changes so the update targets the record the user
    // saw.
    written.id = shown.id;
    m_service->submit(
        context,
        [view, shown, written] {
            LibraryReply reply;
            bool wasWritten = false;
            reply.ok = LibraryRecords::update(LibraryDatabase::database(), view, shown, written,
                                              &wasWritten, &reply.error);
            // more carries whether the row was written; ok with nothing written means the stored
            // record no longer matches shown.
            reply.more = wasWritten;
            if (reply.ok && !wasWritten) {
                LibraryRecord now;
                bool found = false;
                // The record is reread to tell a record changed by someone else from one that is
                // gone.
                reply.ok = LibraryPages::readRecord(view, shown.id, &now, &found, &reply.error);
                if (found)
                    reply.records.append(now);
            }
            return reply;
        },
        [this, written, done = std::move(done), guard = QPointer<LibraryModel>(this)](
            const LibraryReply &reply) {
            Edit edit;
            edit.ok = reply.ok && reply.more;
            edit.error = reply.error;
            edit.alreadyReported = reply.alreadyReported;
            if (reply.ok && !reply.more) {
                edit.conflict = true;
                edit.gone = reply.records.isEmpty();
                edit.current = edit.gone ? LibraryRecord() : reply.records.first();
            }
            // On success the row shows the record as written even when it no longer fits the
            // search.
            if (guard && edit.ok)
                replaceRow(written.id, written);
            else if (guard && edit.conflict && !edit.gone)
                replaceRow(written.id, edit.current);
            done(edit);
        });
}

void LibraryModel::deleteCurrent(QObject *context, EditDone done)
{
    const QString view = m_view;
    const qint64 id = currentRecord().id;
    m_service->submit(
        context,
        [view, id] {
            LibraryReply reply;
            bool removed = false;
            reply.ok = LibraryRecords::remove(LibraryDatabase::database(), view, id, &removed,
                                              &reply.error);
            // more carries whether a row was deleted.
            reply.more = removed;
            return reply;
        },
        [this, id, done = std::move(done), guard = QPointer<LibraryModel>(this)](
            const LibraryReply &reply) {
            Edit edit;
            edit.ok = reply.ok && reply.more;
            // Nothing deleted yet no error: another desktop removed it first, reported as a
            // conflict and gone.
            edit.conflict = reply.ok && !reply.more;
            edit.gone = edit.conflict;
            edit.error = reply.error;
            edit.alreadyReported = reply.alreadyReported;
            // Deleted here or already gone: the row goes either way.
            const int row = guard && reply.ok ? rowOf(id) : -1;
            if (row >= 0) {
                // After the removal the same index holds the next record; with 5 rows and row 4
                // deleted the cursor goes to row 3, and with no current row to row 0.
                const int current = currentRow();
                beginRemoveRows(QModelIndex(), row, row);
                m_rows.removeAt(row);
                // Only a known total is lowered; -1 stays unknown.
                if (m_count > 0)
                    --m_count;
                endRemoveRows();
                if (m_rows.isEmpty()) {
                    First();
                } else {
                    moveTo(qMin(qMax(current, 0), int(m_rows.size()) - 1));
                    m_bof = false;
                    m_eof = false;
                }
            }
            done(edit);
        });
}

int LibraryModel::rowCount(const QModelIndex &parent) const
{
    // Only rows read so far; later pages come through fetchMore.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LibraryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LibraryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    const LibraryRecord &row = m_rows.at(index.row());
    // Column 0 shows the name, column 1 the description; the tooltip repeats the cell's text.
    return index.column() == 0 ? row.name : row.description;
}
