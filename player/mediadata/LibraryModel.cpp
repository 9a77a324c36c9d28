#include "mediadata/LibraryModel.h"

#include "mediadata/LibraryDatabase.h"
#include "mediadata/LibraryRecords.h"

#include <QItemSelectionModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
constexpr int CachedPages = 24;

void bindAll(QSqlQuery &query, const QVariantList &values)
{
    for (const QVariant &value : values)
        query.addBindValue(value);
}

// PostgreSQL's driver reads a forward-only result row by row from the server; read whole, it
// arrives in one piece, which is many times quicker for the id list. SQLite is the other way
// round: a scrollable result makes the driver copy every row.
void chooseFetchMode(QSqlQuery &query)
{
    query.setForwardOnly(LibraryDatabase::engine() != LibraryDatabase::Engine::PostgreSql);
}

// Above this many candidates the index no longer pays: reading them costs more than
// testing every record of the category.
constexpr int MostIndexCandidates = 20000;

// The full-text phrase that every record found by a search must hold: the longest run of the
// search text without the pattern characters "%" and "_", when it is long enough for a
// trigram index (three characters). Empty when the index cannot narrow the search.
QString indexPhrase(const QString &searchText)
{
    QString longest;
    QString run;
    for (const QChar c : searchText + QLatin1Char('%')) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_')) {
            if (run.size() > longest.size())
                longest = run;
            run.clear();
        } else {
            run += c;
        }
    }
    if (longest.size() < 3)
        return QString();
    longest.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + longest + QLatin1Char('"');
}

// Whether a search text can be looked for in the joined search text: its "%", "_" and line
// feeds mean more than themselves to like or to the joined fields.
bool isPlainText(const QString &searchText)
{
    return !searchText.isEmpty() && !searchText.contains(QLatin1Char('%')) &&
           !searchText.contains(QLatin1Char('_')) && !searchText.contains(QLatin1Char('\n'));
}

// Whether a candidates statement finds few enough records for narrowing by it to pay.
// Counting stops at the limit, so many candidates are told quickly.
bool fewCandidates(const QString &candidates, const QString &value)
{
    QSqlQuery count(LibraryDatabase::database());
    count.setForwardOnly(true);
    count.prepare(QStringLiteral("select count(*) from (%1 limit %2) as c")
                      .arg(candidates)
                      .arg(MostIndexCandidates + 1));
    count.addBindValue(value);
    return count.exec() && count.next() && count.value(0).toInt() <= MostIndexCandidates;
}

// The ids statement for a category statement, in id order. The trigram index narrows the
// records when the library has one and the search text allows, and the statement's own
// conditions still decide; failing that, a plain text is looked for in the joined search
// text, which holds it exactly when the conditions would find the record. Either way the
// result is the same as reading every record of the category.
QString idsStatement(const LibraryStatement &statement, QVariantList *values)
{
    *values = statement.values;
    const QString phrase = indexPhrase(statement.searchText);
    const QString matches =
        QStringLiteral("select rowid from media_search where media_search match ?");
    if (!phrase.isEmpty() && LibraryDatabase::hasSearchIndex() && fewCandidates(matches, phrase)) {
        values->append(phrase);
        return QStringLiteral("select id from (%1) as q where id in (%2) order by id")
            .arg(statement.text, matches);
    }
    // PostgreSQL's trigram indexes serve the statement itself whenever the text is long
    // enough for them.
    const bool postgreSql = LibraryDatabase::engine() == LibraryDatabase::Engine::PostgreSql;
    const QString holders =
        postgreSql ? QStringLiteral("select id from media where strpos(search_body, lower(?)) > 0")
                   : QStringLiteral("select id from media_text where instr(body, lower(?)) > 0");
    if (isPlainText(statement.searchText) && !statement.source.isEmpty() &&
        !(postgreSql && !phrase.isEmpty()) && LibraryDatabase::hasSearchText() &&
        fewCandidates(holders, statement.searchText)) {
        *values = {statement.searchText};
        return QStringLiteral("select id from (%1) as q where id in (%2) order by id")
            .arg(statement.source, holders);
    }
    return QStringLiteral("select id from (%1) as q order by id").arg(statement.text);
}
} // namespace

LibraryModel::LibraryModel(QObject *parent)
    : QAbstractTableModel(parent), m_selection(new QItemSelectionModel(this, this))
{
    connect(m_selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // A row chosen in the grid is a move that succeeded.
                if (!m_cursorMoving && current.isValid()) {
                    m_bof = false;
                    m_eof = false;
                }
            });
}

bool LibraryModel::run(const LibraryStatement &statement, const QString &view, QString *error)
{
    QVariantList values;
    const QString idsText = idsStatement(statement, &values);
    QSqlQuery query(LibraryDatabase::database());
    chooseFetchMode(query);
    if (!query.prepare(idsText)) {
        *error = query.lastError().text();
        return false;
    }
    bindAll(query, values);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    QList<qint64> ids;
    if (query.size() > 0)
        ids.reserve(query.size());
    while (query.next())
        ids.append(query.value(0).toLongLong());
    if (query.lastError().isValid()) {
        *error = query.lastError().text();
        return false;
    }

    beginResetModel();
    m_statement = statement;
    m_view = view;
    m_open = true;
    m_ids = std::move(ids);
    dropCache();
    endResetModel();
    First();
    return true;
}

const QList<LibraryRecord> *LibraryModel::page(int number) const
{
    auto found = m_pages.constFind(number);
    if (found != m_pages.constEnd()) {
        m_pageUse.removeOne(number);
        m_pageUse.append(number);
        return &found.value();
    }
    const int first = number * PageSize;
    const int last = qMin(int(m_ids.size()), first + PageSize) - 1;
    if (first > last)
        return nullptr;

    // The page is read through the statement itself, so a record that has left the view
    // since the ids were read is not shown as if it still belonged to it.
    QString placeholders;
    for (int row = first; row <= last; ++row)
        placeholders += row == first ? QStringLiteral("?") : QStringLiteral(", ?");
    QSqlQuery query(LibraryDatabase::database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select * from (%1) as q where id in (%2)")
                      .arg(m_statement.text, placeholders));
    bindAll(query, m_statement.values);
    for (int row = first; row <= last; ++row)
        query.addBindValue(m_ids.at(row));
    QHash<qint64, LibraryRecord> byId;
    if (query.exec()) {
        while (query.next()) {
            LibraryRecord record = LibraryRecords::fromSqlRecord(query.record());
            byId.insert(record.id, record);
        }
    }
    // A page that could not be read shows empty rows; the next scroll over it tries again.
    if (query.lastError().isValid())
        return nullptr;

    QList<LibraryRecord> records;
    records.reserve(last - first + 1);
    for (int row = first; row <= last; ++row)
        records.append(byId.value(m_ids.at(row)));
    if (m_pageUse.size() >= CachedPages)
        m_pages.remove(m_pageUse.takeFirst());
    m_pageUse.append(number);
    return &m_pages.insert(number, records).value();
}

void LibraryModel::dropCache() const
{
    m_pages.clear();
    m_pageUse.clear();
}

LibraryRecord LibraryModel::record(int row) const
{
    if (row < 0 || row >= m_ids.size())
        return {};
    const QList<LibraryRecord> *records = page(row / PageSize);
    return records ? records->at(row % PageSize) : LibraryRecord();
}

int LibraryModel::currentRow() const
{
    const QModelIndex current = m_selection->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void LibraryModel::moveTo(int row)
{
    m_cursorMoving = true;
    if (row < 0)
        m_selection->clear();
    else
        m_selection->setCurrentIndex(index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    m_cursorMoving = false;
}

void LibraryModel::setCurrentRow(int row)
{
    if (row < 0 || row >= recordCount())
        return;
    moveTo(row);
    m_bof = false;
    m_eof = false;
}

void LibraryModel::First()
{
    moveTo(m_ids.isEmpty() ? -1 : 0);
    m_bof = true;
    m_eof = m_ids.isEmpty();
}

void LibraryModel::Next()
{
    if (m_eof)
        return;
    const int row = currentRow();
    if (row + 1 >= recordCount()) {
        m_eof = true;
        return;
    }
    moveTo(row + 1);
    m_bof = false;
}

void LibraryModel::Prior()
{
    if (m_bof)
        return;
    const int row = currentRow();
    if (row <= 0) {
        m_bof = true;
        return;
    }
    moveTo(row - 1);
    m_eof = false;
}

bool LibraryModel::postCurrent(const LibraryRecord &changed, QString *error)
{
    const int row = currentRow();
    if (row < 0) {
        *error = QStringLiteral("没有当前记录。");
        return false;
    }
    LibraryRecord written = changed;
    written.id = m_ids.at(row);
    if (!LibraryRecords::update(LibraryDatabase::database(), m_view, written, error))
        return false;
    auto cached = m_pages.find(row / PageSize);
    if (cached != m_pages.end())
        (*cached)[row % PageSize] = written;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}

bool LibraryModel::deleteCurrent(QString *error)
{
    const int row = currentRow();
    if (row < 0) {
        *error = QStringLiteral("没有当前记录。");
        return false;
    }
    if (!LibraryRecords::remove(LibraryDatabase::database(), m_view, m_ids.at(row), error))
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_ids.removeAt(row);
    dropCache();
    endRemoveRows();
    if (m_ids.isEmpty()) {
        First();
    } else {
        moveTo(qMin(row, recordCount() - 1));
        m_bof = false;
        m_eof = false;
    }
    return true;
}

int LibraryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : recordCount();
}

int LibraryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LibraryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    const LibraryRecord row = record(index.row());
    return index.column() == 0 ? row.name : row.description;
}
