#include "mediadata/LibraryPages.h"

#include "mediadata/LibraryDatabase.h"
#include "mediadata/LibraryRecords.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace LibraryPages {
namespace {

// Above this many candidates the trigram index no longer pays: reading them costs more than
// testing every record of the category.
constexpr int MostIndexCandidates = 20000;

// A category of fewer records than this is read whole, testing the search on each, whenever
// an index lists more records for the text than the category holds: a character found in
// every song of a million would otherwise be walked through a million listed ids to find the
// few of a small category (200 ms on SQLite). Reading 20,000 records takes under 20 ms, and
// counting that many ids in the category's index about a millisecond.
constexpr int SmallCategory = 20000;

// Where a page's records come from: the tables, the conditions and their values, and the
// column that orders them by id.
struct Source
{
    QString from;
    // Where a page's records come from, when it is read otherwise than the count.
    QString pageFrom;
    QStringList conditions;
    QVariantList values;
    QString id = QStringLiteral("q.id");
};

// The runs of the search text between the pattern characters "%" and "_": every record found
// holds each of them in one of its fields.
QString longestRun(const QString &searchText)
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
    return longest;
}

bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

bool firstValue(QSqlQuery &query, const QString &text, const QVariantList &values)
{
    query.setForwardOnly(true);
    if (!query.prepare(text))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec() && query.next();
}

// The number of records a statement finds, counted no further than the limit so that many
// records are told quickly; -1 when the statement failed.
int countUpTo(const QString &statement, const QVariantList &values, int limit)
{
    QSqlQuery count(LibraryDatabase::database());
    return firstValue(
               count,
               QStringLiteral("select count(*) from (%1 limit %2) as c").arg(statement).arg(limit),
               values)
               ? count.value(0).toInt()
               : -1;
}

// Whether a candidates statement finds few enough records for narrowing by it to pay.
bool fewCandidates(const QString &candidates, const QVariant &value)
{
    const int found = countUpTo(candidates, {value}, MostIndexCandidates + 1);
    return found >= 0 && found <= MostIndexCandidates;
}

// Whether a record is listed under the empty piece: its searched text is longer than the
// triggers list piece by piece (SQLite), so a short search must read it too.
bool hasUnlistedRecords()
{
    QSqlQuery query(LibraryDatabase::database());
    return firstValue(query, QStringLiteral("select count(*) from media_gram where gram = ''"), {}) &&
           query.value(0).toInt() > 0;
}

Source sourceFor(const LibraryStatement &statement)
{
    Source source;
    source.from = QStringLiteral("(%1) as q").arg(statement.text);
    source.values = statement.values;
    if (statement.searchText.isEmpty())
        return source;
    const QString run = longestRun(statement.searchText);
    const qsizetype characters = run.toUcs4().size();
    const bool sqlite = LibraryDatabase::engine() == LibraryDatabase::Engine::Sqlite;

    // SQLite walks an index's listed ids in order and looks each one up in the category, and
    // PostgreSQL, guessing every listed record to be in the category, walks the whole table in
    // id order to stop early (170 ms for 10,000 films beside a million songs). So the smaller
    // side is chosen here: the category, read whole as the statement stands, when it is small
    // and the index lists more records than it holds. Counting the ids alone lets both count
    // them in the category's index without reading the records (0.4 ms for 5,000 on SQLite
    // rather than 1.5 ms).
    const int categorySize =
        !statement.source.isEmpty()
            ? countUpTo(QStringLiteral("select id from (%1) as v").arg(statement.source), {},
                        SmallCategory)
            : -1;
    const bool smallCategory = categorySize >= 0 && categorySize < SmallCategory;
    const auto categoryIsSmaller = [&](const QString &candidates, const QVariant &value) {
        return smallCategory && countUpTo(candidates, {value}, categorySize + 1) > categorySize;
    };
    // PostgreSQL, asked for the statement's first rows in id order, would guess a text most
    // records hold to be in most of the category too and walk the table's key, reading a
    // million songs to find no film (245 ms); reading the category's matches first bounds it
    // by the category (2-7 ms for 10,000 films).
    const auto wholeCategory = [&] {
        Source whole = source;
        if (!sqlite)
            whole.from = QStringLiteral("(with s as materialized (%1) select * from s) as q")
                             .arg(statement.text);
        return whole;
    };

    // One or two characters, one of them outside ASCII: the records listed under that piece.
    // Their ids come out of the table's key in order, so a page stops after its last row.
    // PostgreSQL guesses the like conditions to find a handful of records and would rather
    // read the whole category and sort what it finds (60-200 ms at 100,000 records for a pair
    // in one record of 64). For a page it is shown only the listed ids and the category's,
    // whose sizes it knows, so it walks whichever is smaller in id order; the conditions are
    // then tested on each record it keeps (the offset keeps them out of its guesses). A count
    // reads every listed record anyway, and does it quicker as one join.
    if (characters >= 1 && characters <= 2 && !isAscii(run) && LibraryDatabase::hasGramTable()) {
        const bool unlisted = sqlite && hasUnlistedRecords();
        const QString listed = unlisted ? QStringLiteral("g.gram in (lower(?), '')")
                                        : QStringLiteral("g.gram = lower(?)");
        if (categoryIsSmaller(QStringLiteral("select id from media_gram as g where ") + listed,
                              run))
            return wholeCategory();
        source.from = QStringLiteral("media_gram as g join (%1) as q on q.id = g.id").arg(statement.text);
        if (!sqlite)
            source.pageFrom =
                QStringLiteral("media_gram as g join (%1) as c on c.id = g.id cross join lateral "
                               "(select * from (%2) as s where s.id = g.id offset 0) as q")
                    .arg(statement.source, statement.text);
        source.conditions << listed;
        source.values.append(run);
        source.id = QStringLiteral("g.id");
        return source;
    }
    // Three characters and more: SQLite's trigram index, read in rowid order so a page stops
    // after its last row however many records hold the text. PostgreSQL's trigram indexes
    // serve the statement itself.
    if (characters >= 3 && sqlite && LibraryDatabase::hasSearchIndex()) {
        QString phrase = run;
        phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        phrase = QLatin1Char('"') + phrase + QLatin1Char('"');
        if (categoryIsSmaller(
                QStringLiteral("select rowid from media_search where media_search match ?"),
                phrase))
            return wholeCategory();
        source.from = QStringLiteral("media_search join (%1) as q on q.id = media_search.rowid")
                          .arg(statement.text);
        source.conditions << QStringLiteral("media_search match ?");
        source.values.append(phrase);
        source.id = QStringLiteral("media_search.rowid");
        return source;
    }
    // A plain text is looked for in the joined search text, which holds it exactly when the
    // statement's conditions would find the record.
    const bool plain = !statement.searchText.contains(QLatin1Char('%')) &&
                       !statement.searchText.contains(QLatin1Char('_')) &&
                       !statement.searchText.contains(QLatin1Char('\n'));
    const QString holders =
        sqlite ? QStringLiteral("select id from media_text where instr(body, lower(?)) > 0")
               : QStringLiteral("select id from media where strpos(search_body, lower(?)) > 0");
    const bool holdersMayServe = !statement.source.isEmpty() && !(!sqlite && characters >= 3);
    if (holdersMayServe && smallCategory)
        return wholeCategory();
    if (plain && holdersMayServe && LibraryDatabase::hasSearchText() &&
        fewCandidates(holders, statement.searchText)) {
        source.from = QStringLiteral("(%1) as q").arg(statement.source);
        source.conditions = {QStringLiteral("q.id in (%1)").arg(holders)};
        source.values = {statement.searchText};
    }
    return source;
}

QString whereClause(const QStringList &conditions)
{
    return conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
}

bool prepared(QSqlQuery &query, const QString &text, const QVariantList &values, QString *error)
{
    query.setForwardOnly(true);
    if (!query.prepare(text)) {
        *error = query.lastError().text();
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

bool read(const LibraryStatement &statement, qint64 afterId, int limit,
          QList<LibraryRecord> *records, QString *error)
{
    Source source = sourceFor(statement);
    source.conditions << source.id + QStringLiteral(" > ?");
    source.values.append(afterId);
    const QString text =
        QStringLiteral("select q.id, q.名称, q.说明, q.地址 from %1%2 order by %3 limit %4")
            .arg(source.pageFrom.isEmpty() ? source.from : source.pageFrom,
                 whereClause(source.conditions), source.id)
            .arg(limit);
    QSqlQuery query(LibraryDatabase::database());
    if (!prepared(query, text, source.values, error))
        return false;
    records->clear();
    while (query.next()) {
        LibraryRecord record;
        record.id = query.value(0).toLongLong();
        record.name = query.value(1).toString();
        record.description = query.value(2).toString();
        record.address = query.value(3).toString();
        records->append(record);
    }
    if (query.lastError().isValid()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

bool count(const LibraryStatement &statement, qint64 *count, QString *error)
{
    const Source source = sourceFor(statement);
    QSqlQuery query(LibraryDatabase::database());
    if (!prepared(query,
                  QStringLiteral("select count(*) from %1%2").arg(source.from, whereClause(source.conditions)),
                  source.values, error))
        return false;
    if (!query.next()) {
        *error = query.lastError().text();
        return false;
    }
    *count = query.value(0).toLongLong();
    return true;
}

bool readRecord(const QString &view, qint64 id, LibraryRecord *record, bool *found, QString *error)
{
    QSqlQuery query(LibraryDatabase::database());
    if (!prepared(query, QStringLiteral("select * from %1 where id = ?").arg(view), {id}, error))
        return false;
    *found = query.next();
    if (query.lastError().isValid()) {
        *error = query.lastError().text();
        return false;
    }
    if (*found)
        *record = LibraryRecords::fromSqlRecord(query.record());
    return true;
}

} // namespace LibraryPages
