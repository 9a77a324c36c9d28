#include "mediadata/LibrarySchema.h"

#include "mediadata/LibraryCategories.h"
#include "mediadata/LibraryRecords.h"
#include "mediadata/LibraryStarter.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

namespace LibrarySchema {
namespace {

using Engine = LibrarySettings::Engine;

const QString Columns = QStringLiteral("id, 名称, 地址, 国别, 说明, 类型, 内容");

// The condition that selects a view's records from the table. The literals are ours, never
// user text.
QString viewCondition(int code)
{
    const QString type = QStringLiteral("类型 = '%1'").arg(LibraryCategories::typeValue(code));
    if (LibraryCategories::categoryOf(code) == code)
        return type;
    const int region = LibraryCategories::regionIndex(code);
    if (region >= 0)
        return type + QStringLiteral(" and region = %1").arg(region);
    return type + QStringLiteral(" and 说明 = '%1'").arg(LibraryCategories::genreName(code));
}

QStringList viewStatements(const QString &view, const QString &condition, Engine engine)
{
    QStringList statements{QStringLiteral("create view %1 as select %2 from media%3")
                               .arg(view, Columns,
                                    condition.isEmpty() ? QString() : " where " + condition)};
    if (engine == Engine::Sqlite) {
        statements << QStringLiteral("create trigger %1_update instead of update on %1 begin "
                                     "update media set 名称 = new.名称, 地址 = new.地址, "
                                     "国别 = new.国别, 说明 = new.说明, 类型 = new.类型, "
                                     "内容 = new.内容 where id = old.id; end")
                          .arg(view)
                   << QStringLiteral("create trigger %1_delete instead of delete on %1 begin "
                                     "delete from media where id = old.id; end")
                          .arg(view);
    }
    return statements;
}

// The version stored in the database: 0 when it holds no library yet, -1 when it holds
// tables that are not a library's (a SQLite file of some other program).
int storedVersion(QSqlDatabase db, Engine engine, QString *error)
{
    QSqlQuery query(db);
    const QString tables =
        engine == Engine::Sqlite
            ? QStringLiteral("select name from sqlite_master where type = 'table'")
            : QStringLiteral("select table_name from information_schema.tables "
                             "where table_schema = current_schema()");
    if (!query.exec(tables)) {
        *error = query.lastError().text();
        return -2;
    }
    bool anyTable = false;
    bool versionTable = false;
    while (query.next()) {
        anyTable = true;
        versionTable = versionTable || query.value(0).toString() == QLatin1String("library_version");
    }
    if (!versionTable)
        return anyTable && engine == Engine::Sqlite ? -1 : 0;
    if (!query.exec(QStringLiteral("select max(version) from library_version")) || !query.next()) {
        *error = query.lastError().text();
        return -2;
    }
    return query.value(0).toInt();
}

bool runAll(QSqlDatabase db, const QStringList &statements, QString *error)
{
    QSqlQuery query(db);
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

bool begin(QSqlDatabase db, Engine engine, QString *error)
{
    QSqlQuery query(db);
    // Two players opening a fresh library at once must not both create it: SQLite takes the
    // write lock at the start, PostgreSQL serialises on an advisory lock held to the commit.
    const bool ok = engine == Engine::Sqlite
                        ? query.exec(QStringLiteral("begin immediate"))
                        : query.exec(QStringLiteral("begin")) &&
                              query.exec(QStringLiteral("select pg_advisory_xact_lock(1986051701)"));
    if (!ok)
        *error = query.lastError().text();
    return ok;
}

void rollback(QSqlDatabase db)
{
    QSqlQuery(db).exec(QStringLiteral("rollback"));
}

// SQLite's trigram index of the four searched fields, kept by triggers. A search without it
// reads every record of the category; with it only the records holding the searched text,
// which keeps a search of a hundred thousand records under a few milliseconds.
QStringList searchIndexScript()
{
    const QString fields = QStringLiteral("名称, 国别, 地址, 说明");
    const QString newValues = QStringLiteral("new.名称, new.国别, new.地址, new.说明");
    const QString oldValues = QStringLiteral("old.名称, old.国别, old.地址, old.说明");
    const QString add =
        QStringLiteral("insert into media_search (rowid, %1) values (new.id, %2);").arg(fields, newValues);
    const QString drop =
        QStringLiteral("insert into media_search (media_search, rowid, %1) values ('delete', old.id, %2);")
            .arg(fields, oldValues);
    return {
        QStringLiteral("create virtual table media_search using fts5(%1, content='media', "
                       "content_rowid='id', tokenize='trigram')")
            .arg(fields),
        QStringLiteral("create trigger media_search_insert after insert on media begin %1 end").arg(add),
        QStringLiteral("create trigger media_search_delete after delete on media begin %1 end").arg(drop),
        QStringLiteral("create trigger media_search_update after update on media begin %1 %2 end")
            .arg(drop, add),
    };
}

// The four searched fields of each record, lower-cased and joined by line feeds, in one
// column kept by the database: a table of its own kept by triggers on SQLite, a generated
// column on PostgreSQL. A search text of one or two characters (a surname, a "周") cannot use
// a trigram index; reading this one column is a few times quicker than testing four "like"
// conditions on every record. lower() folds exactly the letters that like ignores the case of
// (ASCII on SQLite; ilike lowers both sides on PostgreSQL), so the column holds a text without
// "%", "_" and line feeds exactly when one of the four conditions would find it.
QString searchTextBody(const QString &record)
{
    return QStringLiteral("lower(%1名称 || '\n' || %1国别 || '\n' || %1地址 || '\n' || %1说明)")
        .arg(record.isEmpty() ? QString() : record + QLatin1Char('.'));
}

QStringList searchTextScript(Engine engine)
{
    if (engine == Engine::PostgreSql)
        return {QStringLiteral("alter table media add column if not exists search_body text "
                               "generated always as (%1) stored")
                    .arg(searchTextBody(QString()))};
    const QString add = QStringLiteral("insert into media_text (id, body) values (new.id, %1);")
                            .arg(searchTextBody(QStringLiteral("new")));
    const QString drop = QStringLiteral("delete from media_text where id = old.id;");
    return {
        QStringLiteral("create table media_text (id integer primary key, body text not null)"),
        QStringLiteral("insert into media_text (id, body) select id, %1 from media")
            .arg(searchTextBody(QString())),
        QStringLiteral("create trigger media_text_insert after insert on media begin %1 end").arg(add),
        QStringLiteral("create trigger media_text_delete after delete on media begin %1 end").arg(drop),
        QStringLiteral("create trigger media_text_update after update on media begin %1 %2 end")
            .arg(drop, add),
    };
}

// The longest searched text whose pieces SQLite's triggers list one by one; a record with more
// is listed under the empty piece, so every short search still reads it.
constexpr int LongestGramText = 4096;

// The pieces of one record's searched text as the gram table holds them: each character
// outside ASCII and each pair of neighbours with one such character, lower-cased as the
// search compares them. A search of one or two characters among them reads only the records
// listed under its text, which keeps it quick in a million records; a text of ASCII letters
// only is found in most records of a category anyway, so reading the category finds its first
// rows as soon, and the table stays a few times smaller than one listing every letter.
QString sqliteGramRows(const QString &record)
{
    // The positions are walked as a range of their key up to the text's length, written out
    // in each part so the planner sees the bound (a subquery would hide it and walk them all).
    const QString body = searchTextBody(record);
    const bool all = record.isEmpty();
    const QString id = all ? QStringLiteral("media.id") : record + QStringLiteral(".id");
    const QString positions = all ? QStringLiteral("media join media_gram_position as p on ")
                                  : QStringLiteral("media_gram_position as p where ");
    const QString then = all ? QStringLiteral(" where ") : QStringLiteral(" and ");
    return QStringLiteral(
               "select substr(%1, p.n, 1) as gram, %2 as id from %3p.n <= length(%1)%4"
               "unicode(substr(%1, p.n, 1)) > 127 "
               "union all "
               "select substr(%1, p.n, 2), %2 from %3p.n < length(%1)%4"
               "(unicode(substr(%1, p.n, 1)) > 127 or unicode(substr(%1, p.n + 1, 1)) > 127) "
               "and instr(substr(%1, p.n, 2), char(10)) = 0 "
               "union all "
               "select '', %2%5 where length(%1) > %6")
        .arg(body, id, positions, then, all ? QStringLiteral(" from media") : QString())
        .arg(LongestGramText);
}

// SQLite's triggers keeping the gram table, by name. As on PostgreSQL, a record's pieces are
// removed by their key and an edit that leaves the searched text as it was touches none.
QMap<QString, QString> sqliteGramTriggers()
{
    const QString drop =
        QStringLiteral(
            "delete from media_gram where id = old.id and gram in (select gram from (%1));")
            .arg(sqliteGramRows(QStringLiteral("old")));
    const QString add = QStringLiteral("insert or ignore into media_gram (gram, id) %1;")
                            .arg(sqliteGramRows(QStringLiteral("new")));
    return {
        {QStringLiteral("media_gram_insert"),
         QStringLiteral("create trigger media_gram_insert after insert on media begin %1 end")
             .arg(add)},
        {QStringLiteral("media_gram_delete"),
         QStringLiteral("create trigger media_gram_delete after delete on media begin %1 end")
             .arg(drop)},
        {QStringLiteral("media_gram_update"),
         QStringLiteral(
             "create trigger media_gram_update after update on media when old.id <> new.id "
             "or %1 is not %2 begin %3 %4 end")
             .arg(searchTextBody(QStringLiteral("old")), searchTextBody(QStringLiteral("new")),
                  drop, add)},
    };
}

// PostgreSQL's trigger function keeping the gram table. A record's pieces are found by their
// key (gram, id), never by the id alone, which would read the whole table at each edit; an edit
// that leaves the searched text as it was (the content, the type) touches no piece at all.
QString pgGramKeepBody()
{
    const auto body = [](const char *record) {
        return QStringLiteral(
                   "lower(%1.名称 || E'\\n' || %1.国别 || E'\\n' || %1.地址 || E'\\n' || %1.说明)")
            .arg(QLatin1String(record));
    };
    return QStringLiteral(" declare old_body text; new_body text; begin "
                          "if tg_op <> 'INSERT' then old_body := %1; end if; "
                          "if tg_op <> 'DELETE' then new_body := %2; end if; "
                          "if tg_op = 'UPDATE' and old.id = new.id and old_body = new_body then "
                          "return null; end if; "
                          "if tg_op <> 'INSERT' then delete from media_gram where id = old.id and "
                          "gram in (select media_gram_pieces(old_body)); end if; "
                          "if tg_op <> 'DELETE' then insert into media_gram (gram, id) "
                          "select piece, new.id from media_gram_pieces(new_body) as piece; end if; "
                          "return null; end ")
        .arg(body("old"), body("new"));
}

// PostgreSQL's function listing the pieces of a searched text, for the gram table: each
// character outside ASCII and each pair of neighbours with one such character, never a line
// feed, each piece once. It walks the characters once in PL/pgSQL, whose statements are planned
// once per session: a plain SQL query planned at every call and cutting the text with substr
// (which counts from the start each time) took ten times as long for a song's text, most of
// an import's time, and grew with the square of a long text.
QString pgGramPiecesBody()
{
    return QStringLiteral(
        " declare c text[] := string_to_array(body, null); "
        "n integer := coalesce(array_length(c, 1), 0); found text[] := '{}'; begin "
        "for i in 1 .. n loop "
        "if octet_length(c[i]) > 1 then found := found || c[i]; end if; "
        "if i < n and (octet_length(c[i]) > 1 or octet_length(c[i + 1]) > 1) "
        "and c[i] <> E'\\n' and c[i + 1] <> E'\\n' then found := found || (c[i] || c[i + 1]); "
        "end if; end loop; "
        "return query select distinct piece from unnest(found) as piece; end ");
}

QString pgGramPiecesFunction()
{
    return QStringLiteral("create or replace function media_gram_pieces(body text) returns setof "
                          "text language plpgsql immutable as $$%1$$")
        .arg(pgGramPiecesBody());
}

QString pgGramKeepFunction()
{
    return QStringLiteral("create or replace function media_gram_keep() returns trigger "
                          "language plpgsql as $$%1$$")
        .arg(pgGramKeepBody());
}

QStringList gramTableScript(Engine engine)
{
    if (engine == Engine::PostgreSql) {
        return {
            QStringLiteral("create table media_gram (gram text not null, id integer not null, "
                           "primary key (gram, id))"),
            pgGramPiecesFunction(),
            pgGramKeepFunction(),
            QStringLiteral("insert into media_gram (gram, id) select piece, id from media, "
                           "media_gram_pieces(lower(名称 || E'\\n' || 国别 || E'\\n' || 地址 || "
                           "E'\\n' || 说明)) as piece"),
            QStringLiteral(
                "create trigger media_gram_keep after insert or update or delete on media "
                "for each row execute function media_gram_keep()"),
        };
    }
    return QStringList{
               QStringLiteral("create table media_gram_position (n integer primary key)"),
               QStringLiteral(
                   "insert into media_gram_position (n) with recursive c(n) as (select 1 "
                   "union all select n + 1 from c where n < %1) select n from c")
                   .arg(LongestGramText),
               QStringLiteral("create table media_gram (gram text not null, id integer not null, "
                              "primary key (gram, id)) without rowid"),
               QStringLiteral("insert or ignore into media_gram (gram, id) %1")
                   .arg(sqliteGramRows(QString())),
           } +
           sqliteGramTriggers().values();
}

// A library made before the gram table existed gets it at its next opening; without the
// right to change the library it stays as it is and short searches read the category.
void addGramTable(QSqlDatabase db, Engine engine)
{
    if (LibrarySchema::hasGramTable(db, engine))
        return;
    QSqlQuery query(db);
    query.exec(QStringLiteral("savepoint gram_table"));
    const bool ok = runAll(db, gramTableScript(engine), nullptr);
    query.exec(ok ? QStringLiteral("release savepoint gram_table")
                  : QStringLiteral("rollback to savepoint gram_table"));
}

// The statements that bring an older library's keepers of the gram table up to this build's:
// none when they are the same already.
QStringList gramKeepUpdate(QSqlDatabase db, Engine engine)
{
    QSqlQuery query(db);
    if (engine == Engine::PostgreSql) {
        const auto same = [&query](const QString &name, const QString &body) {
            query.prepare(QStringLiteral("select prosrc from pg_proc where proname = ? and "
                                         "pronamespace = current_schema()::regnamespace"));
            query.addBindValue(name);
            return query.exec() && query.next() && query.value(0).toString() == body;
        };
        QStringList statements;
        if (!same(QStringLiteral("media_gram_pieces"), pgGramPiecesBody()))
            statements << pgGramPiecesFunction();
        if (!same(QStringLiteral("media_gram_keep"), pgGramKeepBody()))
            statements << pgGramKeepFunction();
        return statements;
    }
    QStringList statements;
    const QMap<QString, QString> triggers = sqliteGramTriggers();
    for (auto trigger = triggers.cbegin(); trigger != triggers.cend(); ++trigger) {
        query.prepare(
            QStringLiteral("select sql from sqlite_master where type = 'trigger' and name = ?"));
        query.addBindValue(trigger.key());
        // SQLite keeps the statement as written but for the case of its first keywords.
        if (query.exec() && query.next() &&
            query.value(0).toString().compare(trigger.value(), Qt::CaseInsensitive) == 0)
            continue;
        statements << QStringLiteral("drop trigger if exists %1").arg(trigger.key())
                   << trigger.value();
    }
    return statements;
}

// A library whose gram table is kept by older triggers gets this build's at its next opening;
// without the right to change them the old ones go on keeping the table, only slower.
void updateGramKeep(QSqlDatabase db, Engine engine)
{
    if (!LibrarySchema::hasGramTable(db, engine))
        return;
    const QStringList statements = gramKeepUpdate(db, engine);
    if (statements.isEmpty())
        return;
    QSqlQuery query(db);
    query.exec(QStringLiteral("savepoint gram_keep"));
    const bool ok = runAll(db, statements, nullptr);
    query.exec(ok ? QStringLiteral("release savepoint gram_keep")
                  : QStringLiteral("rollback to savepoint gram_keep"));
}

// PostgreSQL tells every desktop that listens on the library's channel when a transaction
// changed the records (once per transaction, however many records), so their views follow.
QStringList changeNoticeScript()
{
    return {
        QStringLiteral("create function media_notify() returns trigger language plpgsql as $$ "
                       "begin perform pg_notify('velmaris_library', ''); return null; end $$"),
        QStringLiteral("create trigger media_notify after insert or update or delete on media "
                       "for each statement execute function media_notify()"),
    };
}

void addChangeNotice(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("select count(*) from pg_trigger where tgname = 'media_notify'")) &&
        query.next() && query.value(0).toInt() > 0)
        return;
    query.exec(QStringLiteral("savepoint change_notice"));
    const bool ok = runAll(db, changeNoticeScript(), nullptr);
    query.exec(ok ? QStringLiteral("release savepoint change_notice")
                  : QStringLiteral("rollback to savepoint change_notice"));
}

// A library made before the search text existed gets it at its next opening. Without the
// right to change the table (a shared read-only file, a user who does not own the table) it
// stays as it is and searches the records.
void addSearchText(QSqlDatabase db, Engine engine)
{
    if (LibrarySchema::hasSearchText(db, engine))
        return;
    QSqlQuery query(db);
    query.exec(QStringLiteral("savepoint search_text"));
    const bool ok = runAll(db, searchTextScript(engine), nullptr);
    query.exec(ok ? QStringLiteral("release savepoint search_text")
                  : QStringLiteral("rollback to savepoint search_text"));
}

// PostgreSQL's trigram indexes (the pg_trgm extension) serve "ilike '%text%'" on the four
// searched fields. The extension may be missing or the user not allowed to add it: the
// library then works without them, searching by reading the category.
void addTrigramIndexes(QSqlDatabase db)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("savepoint trigram_indexes"));
    const bool ok =
        query.exec(QStringLiteral("create extension if not exists pg_trgm")) &&
        runAll(db,
               {QStringLiteral("create index media_search on media using gin "
                               "(名称 gin_trgm_ops, 国别 gin_trgm_ops, 地址 gin_trgm_ops, "
                               "说明 gin_trgm_ops) with (fastupdate = off)")},
               nullptr);
    query.exec(ok ? QStringLiteral("release savepoint trigram_indexes")
                  : QStringLiteral("rollback to savepoint trigram_indexes"));
}

} // namespace

bool hasSearchText(QSqlDatabase db, Engine engine)
{
    QSqlQuery query(db);
    query.exec(engine == Engine::Sqlite
                   ? QStringLiteral("select count(*) from sqlite_master where name = 'media_text'")
                   : QStringLiteral("select count(*) from information_schema.columns where "
                                    "table_schema = current_schema() and table_name = 'media' "
                                    "and column_name = 'search_body'"));
    return query.next() && query.value(0).toInt() > 0;
}

bool hasGramTable(QSqlDatabase db, Engine engine)
{
    QSqlQuery query(db);
    query.exec(engine == Engine::Sqlite
                   ? QStringLiteral("select count(*) from sqlite_master where name = 'media_gram'")
                   : QStringLiteral("select count(*) from information_schema.tables where "
                                    "table_schema = current_schema() and table_name = 'media_gram'"));
    return query.next() && query.value(0).toInt() > 0;
}

bool hasTrigramIndex()
{
    // FTS5 and its trigram tokenizer (SQLite 3.34) are in every SQLite Debian ships, but a
    // library built without them still works, only slower to search.
    QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                   QStringLiteral("velmaris_fts_probe"));
    bool available = false;
    probe.setDatabaseName(QStringLiteral(":memory:"));
    if (probe.open()) {
        QSqlQuery query(probe);
        available = query.exec(QStringLiteral(
            "create virtual table probe using fts5(body, tokenize='trigram')"));
        probe.close();
    }
    probe = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("velmaris_fts_probe"));
    return available;
}

QStringList creationScript(Engine engine)
{
    const QString id = engine == Engine::Sqlite
                           ? QStringLiteral("integer primary key")
                           : QStringLiteral("integer generated by default as identity primary key");
    QStringList script{
        QStringLiteral("create table library_version (version integer not null)"),
        QStringLiteral("create table media (id %1, "
                       "名称 text not null default '', 地址 text not null default '', "
                       "国别 text not null default '', 说明 text not null default '', "
                       "类型 text not null default '', 内容 text not null default '', "
                       "region integer)")
            .arg(id),
        // With an equal 类型 (and region or 说明) each index lists its records in id order, so
        // a category's ids come out of the index already sorted.
        QStringLiteral("create index media_type on media (类型)"),
        QStringLiteral("create index media_type_region on media (类型, region)"),
        QStringLiteral("create index media_type_description on media (类型, 说明)"),
        QStringLiteral("create index media_name on media (名称)"),
    };
    for (int code : LibraryCategories::allCodes())
        script << viewStatements(LibraryCategories::tableFor(code), viewCondition(code), engine);
    script << viewStatements(QStringLiteral("query"), QString(), engine);
    if (engine == Engine::Sqlite && hasTrigramIndex())
        script << searchIndexScript();
    script << searchTextScript(engine);
    script << gramTableScript(engine);
    if (engine == Engine::PostgreSql)
        script << changeNoticeScript();
    script << QStringLiteral("insert into library_version (version) values (%1)").arg(Version);
    return script;
}

bool ensure(QSqlDatabase db, Engine engine, QString *error)
{
    if (!begin(db, engine, error))
        return false;
    const int version = storedVersion(db, engine, error);
    bool ok = version >= 0;
    if (version == -1)
        *error = QStringLiteral("数据库“%1”中已有别的数据，它不是网络媒体库，未作改动。")
                     .arg(db.databaseName());
    else if (version > Version)
        *error = QStringLiteral("网络媒体库由较新版本的程序建立（版本 %1），本程序只能读写版本 %2。")
                     .arg(version)
                     .arg(Version);
    ok = ok && version <= Version;
    if (ok && version == 0) {
        ok = runAll(db, creationScript(engine), error) &&
             LibraryRecords::insert(db, LibraryStarter::records(), error);
        if (ok && engine == Engine::PostgreSql)
            addTrigramIndexes(db);
    }
    // Versions 1 and up to the current one would be migrated here, step by step.
    if (ok && version > 0) {
        addSearchText(db, engine);
        addGramTable(db, engine);
        updateGramKeep(db, engine);
        if (engine == Engine::PostgreSql)
            addChangeNotice(db);
    }
    if (ok) {
        QSqlQuery commit(db);
        ok = commit.exec(QStringLiteral("commit"));
        if (!ok)
            *error = commit.lastError().text();
    }
    if (!ok)
        rollback(db);
    return ok;
}

} // namespace LibrarySchema
