// The network media library against real databases: a SQLite file and a throw-away
// PostgreSQL server; nothing below Qt SQL is replaced.
#include "LibraryFixture.h"

#include "mediadata/LibraryCategories.h"
#include "mediadata/LibraryImport.h"
#include "mediadata/LibraryQuery.h"
#include "mediadata/LibraryRecords.h"
#include "mediadata/LibrarySchema.h"
#include "mediadata/LibraryStarter.h"

#include "Gb18030.h"
#include "IniFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace {

// Every record the tests add is built here, so all carry type "3". The region defaults to 0; in
// the tests below, a record of region 2 is looked for under code 222 and one of region 3 under
// 223.
LibraryRecord song(const QString &name, const QString &address, int region = 0,
                   const QString &description = QString())
{
    LibraryRecord record;
    record.type = QStringLiteral("3");
    record.region = region;
    record.name = name;
    record.address = address;
    record.description = description;
    return record;
}

// Writes all the records through the library's own connection. A failed insert fails the test with
// the driver's text, but a fatal assertion in a helper returns only from the helper, so the
// calling test goes on.
void add(const QList<LibraryRecord> &records)
{
    QString error;
    ASSERT_TRUE(LibraryRecords::insertAll(LibraryDatabase::database(), records, &error))
        << error.toStdString();
}

// Names of the rows 0 to recordCount() - 1 in order. A row not read yet yields an empty name, as
// RowsArriveInOrderPageByPage shows, so call this only on a model that has read all its rows.
QStringList names(const LibraryModel &model)
{
    QStringList result;
    for (int row = 0; row < model.recordCount(); ++row)
        result.append(model.record(row).name);
    return result;
}

// ---- the statements, without a database ----

struct StatementCase
{
    // The category code passed to LibraryStatements::category.
    int code;
    // The search text as UTF-8; empty means no search.
    const char *text;
    // The engine whose statement text is expected; the text differs between engines.
    Engine engine;
    // The expected statement; empty where the code has no view, and then no values are bound
    // either.
    const char *statement;
};

TEST(LibraryStatements, ReadAsTheCategoryAndSearchStatementsWithTheTextBound)
{
    // The codes 0, 2, 25 and 238 without text, and 204 with text, expect an empty statement and no
    // values. On PostgreSQL an ASCII text gets ilike and a non-ASCII one plain like, and each
    // condition carries escape '' so that a backslash in the text is matched literally.
    const StatementCase cases[] = {
        {20, "", Engine::Sqlite, "select * from qrytv"},
        {201, "", Engine::Sqlite, "select * from qrytv_hmt"},
        {244, "", Engine::PostgreSql, "select * from qrygame_yy"},
        {235, "mms", Engine::Sqlite,
         "select * from qrymovie_kh where 名称 like ? or 国别 like ? or 地址 like ? or 说明 like ?"},
        {235, "mms", Engine::PostgreSql,
         "select * from qrymovie_kh where 名称 ilike ? escape '' or 国别 ilike ? escape '' or "
         "地址 ilike ? escape '' or 说明 ilike ? escape ''"},
        {235, "科幻", Engine::PostgreSql,
         "select * from qrymovie_kh where 名称 like ? escape '' or 国别 like ? escape '' or "
         "地址 like ? escape '' or 说明 like ? escape ''"},
        {0, "", Engine::Sqlite, ""},
        {2, "", Engine::Sqlite, ""},
        {25, "", Engine::Sqlite, ""},
        {238, "", Engine::Sqlite, ""},
        {204, "x", Engine::Sqlite, ""},
    };
    for (const StatementCase &c : cases) {
        const LibraryStatement statement =
            LibraryStatements::category(c.code, QString::fromUtf8(c.text), c.engine);
        EXPECT_EQ(statement.text, QString::fromUtf8(c.statement)) << c.code;
        // For a non-empty text on a code with a view, four copies of the pattern are expected, one
        // per searched column. For example, "mms" gives "%mms%" four times. An empty text or an
        // empty statement expects an empty list.
        const QString pattern = QStringLiteral("%") + QString::fromUtf8(c.text) + "%";
        const QVariantList values =
            *c.text && *c.statement ? QVariantList{pattern, pattern, pattern, pattern} : QVariantList{};
        EXPECT_EQ(statement.values, values) << c.code;
    }
}

TEST(LibraryStatements, AnApostropheIsBoundNotSpliced)
{
    // The quote must end up only in the bound value, never in the statement text, so a name with
    // an apostrophe can neither break the statement nor change it.
    const LibraryStatement statement =
        LibraryStatements::category(22, QStringLiteral("Rock'n"), Engine::Sqlite);
    EXPECT_FALSE(statement.text.contains(QLatin1Char('\'')));
    EXPECT_EQ(statement.values.first(), QStringLiteral("%Rock'n%"));
}

// ---- import parsing, without a database ----

struct ImportCase
{
    // The file suffix that chooses the list format.
    const char *suffix;
    // The raw bytes of the list file.
    QByteArray bytes;
    // The expected entries, in the order the parser must give them.
    QList<LibraryImport::Entry> entries;
};

TEST(LibraryImport, TakesNamesFromTheListElseFromTheAddress)
{
    // m3u8: the name is what follows the first comma outside quotes, so the comma in tvg-name does
    // not split and the later comma stays in the name. Blank lines and "# comment" lines give no
    // entry, and an entry without #EXTINF is named from its address. pls: entries come in File
    // number order, not file order, an empty File3 is dropped, and a missing Title falls back to
    // the host. txt: the surrounding spaces are trimmed.
    const QList<ImportCase> cases{
        {"m3u8",
         "#EXTM3U\n#EXTINF:-1 tvg-name=\"a,b\",晨间新闻, 第一台\nmms://h.example/news\n\n"
         "# comment\nhttp://h.example/music/%E6%AD%8C.mp3?x=1\n",
         {{QStringLiteral("晨间新闻, 第一台"), "mms://h.example/news"},
          {QStringLiteral("歌"), "http://h.example/music/%E6%AD%8C.mp3?x=1"}}},
        // An .m3u of the platform written in GBK: the names come through.
        {"m3u",
         Gb18030::encode(QStringLiteral("#EXTINF:123,老歌\r\nhttp://h.example/a.wma\r\n")),
         {{QStringLiteral("老歌"), "http://h.example/a.wma"}}},
        {"pls",
         "[playlist]\nFile2=rtsp://h.example/two.rm\nTitle2=第二\nFile1=http://h.example/\n"
         "NumberOfEntries=2\nFile3=\n",
         {{QStringLiteral("h.example"), "http://h.example/"},
          {QStringLiteral("第二"), "rtsp://h.example/two.rm"}}},
        {"txt", "  /music/本地.mp3 \n\nmms://h.example\n",
         {{QStringLiteral("本地"), QStringLiteral("/music/本地.mp3")},
          {"h.example", "mms://h.example"}}},
    };
    for (const ImportCase &c : cases) {
        const QList<LibraryImport::Entry> entries = LibraryImport::parse(c.bytes, c.suffix);
        // Sizes are checked before the index-by-index comparison so that at(i) never reads past
        // either list; order matters as well as content.
        ASSERT_EQ(entries.size(), c.entries.size()) << c.suffix;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries.at(i).name, c.entries.at(i).name) << c.suffix << " " << i;
            EXPECT_EQ(entries.at(i).address, c.entries.at(i).address) << c.suffix << " " << i;
        }
    }
}

TEST(LibraryImport, UntitledEntriesAreNamedByTheirFileNameOnEitherSystem)
{
    // Each case pairs an address with the name expected from it. The name is the last path part
    // without its suffix, whether the separators are backslashes (a drive path or a UNC share) or
    // slashes. For a URL the part is percent-decoded and the query is dropped, and a bare host
    // gives the host itself.
    const struct
    {
        const char *address;
        const char *name;
    } cases[] = {
        {"D:\\tmp\\音乐\\02 Dabro - Юность.mp3", "02 Dabro - Юность"},
        {"\\\\server\\share\\歌.wma", "歌"},
        {"/home/u/Music/a b.flac", "a b"},
        {"relative/dir/3gpp-file.mp4", "3gpp-file"},
        {"http://h.example/music/%E6%AD%8C.mp3?x=1", "歌"},
        {"mms://h.example", "h.example"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LibraryImport::nameFromAddress(QString::fromUtf8(c.address)), QString::fromUtf8(c.name))
            << c.address;
}

TEST(LibraryImport, RelativeEntriesAreTakenFromTheListsFolder)
{
    // A relative entry is joined to the list's folder, with its backslashes turned into slashes
    // and ".." collapsed, so "../up/c.mp3" under /lists/mine becomes /lists/up/c.mp3. POSIX
    // absolute paths, drive-letter paths and URLs are kept exactly as written.
    const QList<LibraryImport::Entry> entries = LibraryImport::resolved(
        LibraryImport::parse("3gpp-file.mp4\nsub\\b.mp3\n../up/c.mp3\n/abs/d.mp3\n"
                             "D:\\music\\e.mp3\nhttp://h.example/f.mp3\n",
                             QStringLiteral("txt")),
        QStringLiteral("/lists/mine"));
    QStringList addresses;
    for (const LibraryImport::Entry &entry : entries)
        addresses << entry.address;
    EXPECT_EQ(addresses, (QStringList{QStringLiteral("/lists/mine/3gpp-file.mp4"),
                                      QStringLiteral("/lists/mine/sub/b.mp3"),
                                      QStringLiteral("/lists/up/c.mp3"), QStringLiteral("/abs/d.mp3"),
                                      QStringLiteral("D:\\music\\e.mp3"),
                                      QStringLiteral("http://h.example/f.mp3")}));
    // Resolving changes only the address; the name was taken from the entry as parsed.
    EXPECT_EQ(entries.first().name, QStringLiteral("3gpp-file"));
}

TEST(LibraryImport, ListsInOtherEncodingsAreDetectedAndControlCharactersDropped)
{
    // Three Russian titles in cp1251: neither UTF-8 nor sensible as GB18030.
    const QList<LibraryImport::Entry> russian = LibraryImport::parse(QByteArray(
        "#EXTM3U\x0a#EXTINF:215,\xca\xe8\xed\xee - \xc3\xf0\xf3\xef\xef\xe0 \xea\xf0\xee\xe2\xe8\x0ahttp://h.example/1.mp3\x0a#EXTINF:301,\xc0\xf0\xe8\xff - \xc1\xe5\xf1\xef\xe5\xf7\xed\xfb\xe9 \xe0\xed\xe3\xe5\xeb\x0ahttp://h.example/2.mp3\x0a#EXTINF:180,\xc7\xe5\xec\xf4\xe8\xf0\xe0 - \xd5\xee\xf7\xe5\xf8\xfc\?\x0ahttp://h.example/3.mp3\x0a"), QStringLiteral("m3u"));
    // These bytes are not valid UTF-8, so the parser has to detect their encoding itself. All
    // three entries must survive, with the names the expectations below spell out.
    ASSERT_EQ(russian.size(), 3);
    EXPECT_EQ(russian.at(0).name, QStringLiteral("Кино - Группа крови"));
    EXPECT_EQ(russian.at(2).name, QStringLiteral("Земфира - Хочешь?"));

    // A NUL or another control character is never kept in a name or an address.
    const QList<LibraryImport::Entry> controls = LibraryImport::parse(
        QByteArray("#EXTINF:1,a\0b\x01\nhttp://h.example/\0x\x7f.mp3\n\0\n", 42),
        QStringLiteral("m3u"));
    // The QByteArray is built with an explicit length of 42 so that the embedded NULs are kept;
    // construction from a plain char pointer would stop at the first one. The NUL and \x01 in the
    // title, and the NUL and \x7f in the address, are dropped. The last line holds nothing but a
    // NUL, so it is empty once cleaned and gives no entry, which is why only one entry is
    // expected.
    ASSERT_EQ(controls.size(), 1);
    EXPECT_EQ(controls.first().name, QStringLiteral("ab"));
    EXPECT_EQ(controls.first().address, QStringLiteral("http://h.example/x.mp3"));
}

// ---- against both engines ----

TEST_P(LibraryTest, AFreshLibraryFillsEveryViewWithTheStarterRecords)
{
    // For each code, every row the model shows is looked up by id in media, and its 类型 must be the
    // type value LibraryCategories gives for that code. A view that let in a record of another
    // type fails here.
    for (int code : LibraryCategories::allCodes()) {
        LibraryModel model(service());
        ASSERT_TRUE(show(model, code));
        EXPECT_GT(model.recordCount(), 0) << LibraryCategories::tableFor(code).toStdString();
        const QString type = LibraryCategories::typeValue(code);
        for (int row = 0; row < model.recordCount(); ++row) {
            const LibraryQueryResult stored = runLibraryQuery(
                QStringLiteral("select 类型 from media where id = ?"), {model.record(row).id});
            EXPECT_EQ(stored.value(0, QStringLiteral("类型")).toString(), type) << code << " row " << row;
        }
    }
    // The query view must hold exactly the starter records, so any record besides them, or a
    // starter missing, fails the count.
    const LibraryQueryResult all =
        runLibraryQuery(QStringLiteral("select count(*) from query"), {});
    ASSERT_TRUE(all.ok) << all.error.toStdString();
    EXPECT_EQ(all.rows.at(0).at(0).toInt(), LibraryStarter::records().size());

    // A new library records the schema version the code expects; opening a library with a newer
    // version is refused, as ALibraryOfANewerSchemaIsRefused checks.
    const LibraryQueryResult version =
        runLibraryQuery(QStringLiteral("select version from library_version"), {});
    ASSERT_TRUE(version.ok);
    EXPECT_EQ(version.rows.at(0).at(0).toInt(), LibrarySchema::Version);
}

TEST_P(LibraryTest, OpeningAgainKeepsTheLibraryAsItIs)
{
    add({song(QStringLiteral("新歌"), QStringLiteral("http://h.example/new.mp3"))});
    // Closing and opening again with the same settings must neither reseed the starters nor lose
    // the added record, so the count is the starters plus exactly one.
    LibraryDatabase::close();
    QString error;
    ASSERT_TRUE(LibraryDatabase::open(m_settings, &error)) << error.toStdString();
    const LibraryQueryResult all =
        runLibraryQuery(QStringLiteral("select count(*) from query"), {});
    ASSERT_TRUE(all.ok) << all.error.toStdString();
    EXPECT_EQ(all.rows.at(0).at(0).toInt(), LibraryStarter::records().size() + 1);
}

TEST_P(LibraryTest, SearchTextIsMatchedAsTypedAndIgnoresLetterCase)
{
    // Two of the records are in region 1 and one in region 2; code 22 is expected to find records
    // of regions 0 and 1 alike.
    add({song(QStringLiteral("Rock'n'Roll Radio"), QStringLiteral("http://h.example/rock.mp3")),
         song(QStringLiteral("百分之100%"), QStringLiteral("http://h.example/p.mp3")),
         song(QStringLiteral("share"), QStringLiteral("http://h.example/share.mp3"), 1),
         song(QStringLiteral("网上邻居"), QStringLiteral("\\\\server\\share\\歌.mp3"), 1),
         song(QStringLiteral("a_b"), QStringLiteral("http://h.example/ab.mp3"), 2)});
    struct Case
    {
        const char *text;
        QStringList found;
    };
    // "rock'N" matches regardless of ASCII letter case. "0%" is the pattern %0%%, which holds for
    // any text containing a 0. The C string "\\share" is \share, which only the UNC address holds,
    // so the backslash is matched literally and does not escape the letter after it.
    const QList<Case> cases{
        {"rock'N", {QStringLiteral("Rock'n'Roll Radio")}},
        {"0%", {QStringLiteral("百分之100%")}},
        {"\\share", {QStringLiteral("网上邻居")}},
        {"没有这样的东西", {}},
    };
    for (const Case &c : cases) {
        LibraryModel model(service());
        ASSERT_TRUE(show(model, 22, QString::fromUtf8(c.text)));
        EXPECT_EQ(names(model), c.found) << c.text;
    }
    // "%" and "_" keep their meaning in the pattern: "%" alone matches every record.
    LibraryModel whole(service());
    // The search "%" becomes the pattern %%%, which matches any text, so it must find as many rows
    // as showing the view with no search at all.
    LibraryModel everything(service());
    ASSERT_TRUE(show(whole, 22));
    ASSERT_TRUE(show(everything, 22, QStringLiteral("%")));
    EXPECT_EQ(everything.recordCount(), whole.recordCount());
    LibraryModel underscore(service());
    // "_" matches any one character, but among the records shown under code 222 only "a_b" holds
    // the pattern, so exactly one name is expected.
    ASSERT_TRUE(show(underscore, 222, QStringLiteral("a_b")));
    EXPECT_EQ(names(underscore), QStringList{QStringLiteral("a_b")});
}

// What reading every record of the view with the statement's own conditions finds.
QList<qint64> idsFoundByReadingEveryRecord(const LibraryStatement &statement)
{
    // Wraps the model's own statement as a subquery with the same bound values and orders it by
    // id. The database's answer is then the oracle that the model's rows, which arrive page by
    // page and possibly through the short-search table, must reproduce.
    const LibraryQueryResult all = runLibraryQuery(
        QStringLiteral("select id from (%1) as q order by id").arg(statement.text), statement.values);
    EXPECT_TRUE(all.ok) << all.error.toStdString();
    QList<qint64> ids;
    for (const QVariantList &row : all.rows)
        ids.append(row.at(0).toLongLong());
    return ids;
}

// What testing every record of the view in C++ finds: the text as a like pattern ("%" any
// run, "_" any one character, nothing else special) in one of the four searched fields, ASCII
// letters of either case (SQLite's like) or every letter of either case (PostgreSQL's ilike).
// The model must find exactly these.
QList<qint64> idsHolding(int code, const QString &text, Engine engine)
{
    // Turns the like pattern into a regular expression: "%" becomes ".*", "_" becomes ".", and
    // every other character is escaped. For example, "曲%b" gives 曲.*b, which the description
    // "a曲%b" contains.
    QString pattern;
    for (const QChar c : text) {
        if (c == QLatin1Char('%'))
            pattern += QStringLiteral(".*");
        else if (c == QLatin1Char('_'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    // DotMatchesEverything lets "%" and "_" run across line feeds inside one field, as like does.
    const QRegularExpression like(pattern, QRegularExpression::DotMatchesEverythingOption);
    const LibraryQueryResult all = runLibraryQuery(
        QStringLiteral("select id, 名称, 国别, 地址, 说明 from %1 order by id")
            .arg(LibraryCategories::tableFor(code)),
        {});
    EXPECT_TRUE(all.ok) << all.error.toStdString();
    // Folding to one case is applied both to the pattern and to each field. PostgreSQL lowercases
    // every letter, so "É" also finds "é"; SQLite lowercases only code points below 0x80, so there
    // "É" and "é" stay apart.
    const auto fold = [engine](QString value) {
        if (engine == Engine::PostgreSql)
            return value.toLower();
        for (QChar &c : value)
            if (c.unicode() < 0x80)
                c = c.toLower();
        return value;
    };
    // The folded pattern keeps the options of the unfolded one.
    const QRegularExpression folded(fold(like.pattern()), like.patternOptions());
    QList<qint64> ids;
    for (const QVariantList &row : all.rows) {
        // Columns 1 to 4 are 名称, 国别, 地址 and 说明, tested one at a time, so a text such as
        // "dio\nhttp" that would span a name and an address in a joined string matches nothing.
        // The break adds each id at most once.
        for (int field = 1; field <= 4; ++field) {
            if (fold(row.at(field).toString()).contains(folded)) {
                ids.append(row.at(0).toLongLong());
                break;
            }
        }
    }
    return ids;
}

QList<qint64> ids(const LibraryModel &model)
{
    QList<qint64> result;
    for (int row = 0; row < model.recordCount(); ++row)
        result.append(model.record(row).id);
    return result;
}

TEST_P(LibraryTest, EverySearchFindsWhatReadingEveryRecordFinds)
{
    // The second add below gives "曲" in the name, the description and the address of separate
    // records, plus an address where "曲尾" only appears after 5000 other characters, past the first
    // 4096.
    add({song(QStringLiteral("Rock'n'Roll Radio"), QStringLiteral("http://h.example/rock.mp3")),
         song(QStringLiteral("周杰伦 晴天"), QStringLiteral("http://h.example/qt.mp3"), 1,
              QStringLiteral("流行")),
         song(QStringLiteral("ÉCOLE é"), QStringLiteral("http://h.example/e.mp3"), 2),
         song(QStringLiteral("网上邻居"), QStringLiteral("\\\\server\\share\\歌.mp3"), 1),
         song(QStringLiteral("a_b 100%"), QStringLiteral("http://h.example/ab.mp3"), 2)});
    add({song(QStringLiteral("没有曲子"), QStringLiteral("http://h.example/m.mp3"), 0,
              QStringLiteral("A曲作者")),
         song(QStringLiteral("小曲"), QStringLiteral("http://h.example/曲.mp3"), 3),
         song(QStringLiteral("x"), QStringLiteral("http://h.example/x.mp3"), 0,
              QStringLiteral("a曲%b")),
         song(QStringLiteral("长"), QStringLiteral("http://h.example/") + QString(5000, QLatin1Char('z')) +
                                       QStringLiteral("曲尾.mp3"), 1)});
    // A character in most songs and a longer text in many, fewer of them in the first region
    // than the index lists: that region is read whole, the whole category through the index,
    // and either way over more than one page.
    QList<LibraryRecord> common;
    // 150 records in region 0 and 300 in region 3 all hold "曲", and most hold longer texts such as
    // "曲库歌" and "小调". The counts make both code 22 and code 220 read more than one page.
    for (int i = 0; i < 150; ++i)
        common.append(song(QStringLiteral("曲%1 小调").arg(i),
                           QStringLiteral("http://h.example/c%1.mp3").arg(i)));
    for (int i = 0; i < 300; ++i)
        common.append(song(QStringLiteral("曲库歌%1").arg(i),
                           QStringLiteral("http://h.example/k%1.mp3").arg(i), 3));
    common.append(song(QStringLiteral("老曲库歌"), QStringLiteral("http://h.example/old.mp3")));
    add(common);
    // Short texts (of the characters the short-search table lists and of ASCII), texts of
    // every letter case, pattern characters, texts that would span two fields if the fields
    // were simply joined, a text found only past the first 4096 characters of a record, and
    // a NUL, which must neither cut the text short nor fail the statement.
    QStringList texts;
    for (const char *text :
         {"a",    "R",   "rO",   "周",  "晴天", "é",      "É",      "'",         "\\",     "1",
          "没有", "0%",  "a_",   "_",   "%",    "rock'N", "天\n流", "dio\nhttp", "3\n",    "曲",
          "A曲",  "a曲", "曲%b", "_曲", "曲尾", "尾",     "曲子%",  "%没",       "曲库歌", "小调"})
        texts << QString::fromUtf8(text);
    // fromUtf8 with an explicit size keeps the NULs: "a\0b" is 3 bytes, and "曲\0" is the 3 UTF-8
    // bytes of 曲 plus a NUL.
    texts << QString::fromUtf8("a\0b", 3) << QString::fromUtf8("曲\0", 4);
    for (const QString &text : texts) {
        // Codes 22 and 220 are both checked for every text against two oracles: the database
        // running the same statement, and the C++ matcher. The first catches rows lost or
        // misordered by the model; the second catches a statement that differs from like
        // semantics.
        for (int code : {22, 220}) {
            LibraryModel model(service());
            const LibraryStatement statement = LibraryStatements::category(code, text, GetParam());
            ASSERT_TRUE(show(model, code, text));
            EXPECT_EQ(ids(model), idsFoundByReadingEveryRecord(statement)) << text.toStdString();
            EXPECT_EQ(ids(model), idsHolding(code, text, GetParam())) << text.toStdString();
        }
    }
}

TEST_P(LibraryTest, ShortSearchesFollowEditsAndDeletions)
{
    add({song(QStringLiteral("旧名"), QStringLiteral("http://h.example/old.mp3"))});
    LibraryModel model(service());
    ASSERT_TRUE(show(model, 22, QStringLiteral("旧名")));
    ASSERT_EQ(model.recordCount(), 1);
    // The record is edited as a whole; the name changes and every other field stays as stored.
    LibraryRecord record = wholeCurrent(model);
    record.name = QStringLiteral("新名");
    const LibraryModel::Edit edit = post(model, record);
    ASSERT_TRUE(edit.ok) << edit.error.toStdString();

    struct Case
    {
        const char *text;
        int found;
    };
    // After the rename the old name finds nothing, while the new name and its single first
    // character each find the record, so the pieces listed for it follow the edit.
    for (const Case &c : {Case{"旧名", 0}, Case{"新名", 1}, Case{"新", 1}}) {
        LibraryModel again(service());
        ASSERT_TRUE(show(again, 22, QString::fromUtf8(c.text)));
        EXPECT_EQ(again.recordCount(), c.found) << c.text;
    }
    LibraryModel renamed(service());
    ASSERT_TRUE(show(renamed, 22, QStringLiteral("新名")));
    // Deleting through the model must also remove the record's pieces; otherwise the later search
    // by the deleted name would still find a row.
    const LibraryModel::Edit removal = removeCurrent(renamed);
    ASSERT_TRUE(removal.ok) << removal.error.toStdString();
    LibraryModel gone(service());
    ASSERT_TRUE(show(gone, 22, QStringLiteral("新名")));
    EXPECT_EQ(gone.recordCount(), 0);
}

// The pieces a record is listed under in the short-search table: each character outside ASCII
// and each pair of neighbours with one such, of its lower-cased fields joined by line feeds.
namespace {

// Works on UCS-4 code points, so a character outside the BMP counts as one, not as two surrogates.
// For example, "a歌歌😀" gives the singles 歌 and 😀 and the pairs a歌, 歌歌 and 歌😀, and the duplicate 歌
// collapses in the set. A pair that touches a line feed is never listed, so no piece spans two
// fields.
QSet<QString> piecesOf(const QStringList &fields)
{
    const QList<uint> text = fields.join(QLatin1Char('\n')).toLower().toUcs4();
    QSet<QString> pieces;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) > 127)
            pieces.insert(QString::fromUcs4(reinterpret_cast<const char32_t *>(&text.at(i)), 1));
        if (i + 1 < text.size() && (text.at(i) > 127 || text.at(i + 1) > 127) &&
            text.at(i) != '\n' && text.at(i + 1) != '\n')
            pieces.insert(QString::fromUcs4(reinterpret_cast<const char32_t *>(&text.at(i)), 2));
    }
    return pieces;
}

} // namespace

// The short-search table after each kind of change: a piece no record holds only costs a
// look-up, but a missing one hides a record from short searches, and pieces left behind by
// every edit would grow the table without end.
TEST_P(LibraryTest, TheShortSearchTableListsExactlyThePiecesOfEveryRecord)
{
    // The last record holds 歌 several times, ASCII on both sides of non-ASCII characters, and an
    // emoji, so it exercises duplicates, mixed pairs and a character outside the BMP.
    add({song(QStringLiteral("春天的歌"), QStringLiteral("http://h.example/spring.mp3")),
         song(QStringLiteral("夏天的歌"), QStringLiteral("http://h.example/summer.mp3")),
         song(QStringLiteral("秋天的歌"), QStringLiteral("http://h.example/autumn.mp3"), 1,
              QStringLiteral("民谣")),
         // A piece twice, pairs with ASCII on either side, a character outside the BMP.
         song(QStringLiteral("a歌歌😀的歌"), QStringLiteral("http://h.example/歌歌.mp3"), 2,
              QStringLiteral("歌歌x"))});
    // Each change is one kind: a change to an unsearched column, a type change, a rename plus a
    // new description, an append to 国别 with ||, a delete, and an insert with an empty address and
    // no country or description. After each one the table must match the pieces freshly computed
    // from what is stored.
    const char *changes[] = {
        "update media set 内容 = '只改内容' where 名称 = '春天的歌'",
        "update media set 类型 = '4' where 名称 = '春天的歌'",
        "update media set 名称 = '夏夜的歌', 说明 = 'Folk歌' where 名称 = '夏天的歌'",
        "update media set 国别 = 国别 || '台' where 说明 = '民谣'",
        "delete from media where 名称 = '秋天的歌'",
        "insert into media (名称, 地址, 类型) values ('冬天的歌', '', '3')",
    };
    for (const char *change : changes) {
        const LibraryQueryResult changed = runLibraryQuery(QString::fromUtf8(change), {});
        ASSERT_TRUE(changed.ok) << change << ": " << changed.error.toStdString();
        // Every record this test added, and only those, has a name ending in 的歌; the one inserted
        // by the last change does too.
        const LibraryQueryResult records = runLibraryQuery(
            QStringLiteral("select id, 名称, 国别, 地址, 说明 from media where 名称 like '%的歌'"),
            {});
        const LibraryQueryResult listed =
            runLibraryQuery(QStringLiteral("select gram, id from media_gram"), {});
        ASSERT_TRUE(records.ok && listed.ok);
        QMap<qint64, QSet<QString>> expected;
        for (const QVariantList &row : records.rows)
            expected[row.at(0).toLongLong()] =
                piecesOf({row.at(1).toString(), row.at(2).toString(), row.at(3).toString(),
                          row.at(4).toString()});
        // Pieces listed for ids below the first of this test's records are left out of the
        // comparison, while anything left behind for a deleted or changed record at or above that
        // id still counts.
        const qint64 firstId = expected.firstKey();
        QMap<qint64, QSet<QString>> found;
        for (const QVariantList &row : listed.rows)
            if (row.at(1).toLongLong() >= firstId)
                found[row.at(1).toLongLong()].insert(row.at(0).toString());
        EXPECT_EQ(found, expected) << change;
    }
}

TEST_P(LibraryTest, ALibraryKeptByOlderTriggersGetsTheCurrentOnesAtItsNextOpening)
{
    // Older keepers of the short-search table, reduced to ones that keep nothing (on
    // PostgreSQL the trigger's function and the one listing a text's pieces), so only the
    // current ones let a new record be found.
    const QStringList older =
        GetParam() == Engine::Sqlite
            ? QStringList{QStringLiteral("drop trigger media_gram_insert"),
                          QStringLiteral("create trigger media_gram_insert after insert on media "
                                         "begin select 1; end")}
            : QStringList{
                  QStringLiteral("create or replace function media_gram_keep() returns "
                                 "trigger language plpgsql as $$ begin return null; end $$"),
                  QStringLiteral("create or replace function media_gram_pieces(body text) "
                                 "returns setof text language sql immutable as "
                                 "$$ select body where false $$")};
    QSqlQuery query(LibraryDatabase::database());
    for (const QString &statement : older)
        ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
    // Only a full close and open can restore the current keepers. The record is added after
    // reopening, so it can be found only if opening replaced the ones installed above.
    LibraryDatabase::close();
    QString error;
    ASSERT_TRUE(LibraryDatabase::open(m_settings, &error)) << error.toStdString();
    add({song(QStringLiteral("重开后的歌"), QStringLiteral("http://h.example/reopened.mp3"))});
    LibraryModel model(service());
    ASSERT_TRUE(show(model, 22, QStringLiteral("重开")));
    EXPECT_EQ(names(model), QStringList{QStringLiteral("重开后的歌")});
}

TEST_P(LibraryTest, ALibraryWithoutTheSearchTextGetsItAtItsNextOpening)
{
    // SQLite keeps the search text in the media_text table and its three triggers; PostgreSQL
    // keeps it in the search_body column. Each engine's version is removed here.
    const QStringList removal =
        GetParam() == Engine::Sqlite
            ? QStringList{QStringLiteral("drop trigger media_text_insert"),
                          QStringLiteral("drop trigger media_text_delete"),
                          QStringLiteral("drop trigger media_text_update"),
                          QStringLiteral("drop table media_text")}
            : QStringList{QStringLiteral("alter table media drop column search_body")};
    QSqlQuery query(LibraryDatabase::database());
    for (const QString &statement : removal)
        ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
    // This record is added while the search text is missing, so reopening has to rebuild the
    // search text for existing records, not just install triggers for later ones.
    add({song(QStringLiteral("补上的歌"), QStringLiteral("http://h.example/late.mp3"))});
    LibraryDatabase::close();

    QString error;
    ASSERT_TRUE(LibraryDatabase::open(m_settings, &error)) << error.toStdString();
    EXPECT_TRUE(LibraryDatabase::hasSearchText());
    LibraryModel model(service());
    ASSERT_TRUE(show(model, 22, QStringLiteral("补上")));
    EXPECT_EQ(names(model), QStringList{QStringLiteral("补上的歌")});
}

TEST_P(LibraryTest, ASearchThatFindsNothingLeavesAnEmptyOpenResult)
{
    LibraryModel model(service());
    // The text is bound like any other search text, so nothing is run from it and nothing matches.
    ASSERT_TRUE(show(model, 20, QStringLiteral("'; drop table media; --")));
    // An empty result still leaves the model open, with both Bof and Eof set and no current row.
    EXPECT_TRUE(model.isOpen());
    EXPECT_EQ(model.recordCount(), 0);
    EXPECT_TRUE(model.Bof());
    EXPECT_TRUE(model.Eof());
    EXPECT_EQ(model.currentRow(), -1);
    LibraryModel again(service());
    // Opening code 20 again still finds records, which shows that the media table is untouched.
    ASSERT_TRUE(show(again, 20));
    EXPECT_GT(again.recordCount(), 0);
}

TEST_P(LibraryTest, AFailedStatementKeepsWhatWasShown)
{
    LibraryModel model(service());
    ASSERT_TRUE(show(model, 21));
    // The shown count is taken before the view behind 211 is dropped; it must survive the failed
    // open.
    const int count = model.recordCount();
    // Statements that change the schema cannot be prepared on PostgreSQL.
    ASSERT_TRUE(QSqlQuery(LibraryDatabase::database()).exec(QStringLiteral("drop view qryradio_hmt")));
    QSignalSpy failed(&model, &LibraryModel::failed);
    // The failure arrives through the failed signal, whose LibraryReply carries a non-empty error.
    // Afterwards the model must no longer be opening and must keep the count and statement of code
    // 21.
    model.open(211, QString());
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_FALSE(failed.first().first().value<LibraryReply>().error.isEmpty());
    EXPECT_FALSE(model.isOpening());
    EXPECT_EQ(model.recordCount(), count);
    EXPECT_EQ(model.statement().text, QStringLiteral("select * from qryradio"));
}

TEST_P(LibraryTest, AViewOpenedBeforeTheLastOneAnsweredIsDropped)
{
    LibraryModel model(service());
    QSignalSpy opened(&model, &LibraryModel::opened);
    // Three opens are issued without waiting. Only the last one may answer with opened, so after
    // the first signal the test waits another 200 ms, giving late replies to the earlier opens
    // time to arrive and show that they were dropped.
    model.open(20, QString());
    model.open(22, QStringLiteral("%"));
    model.open(21, QString());
    ASSERT_TRUE(opened.wait(10000));
    QTest::qWait(200);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(model.view(), QStringLiteral("qryradio"));
    EXPECT_EQ(model.code(), 21);
}

TEST_P(LibraryTest, AChangeByAnotherConnectionShowsInTheOpenView)
{
    LibraryModel model(service());
    // The search text matches nothing yet, so the view starts empty and the test can wait for
    // exactly one row to appear.
    ASSERT_TRUE(show(model, 220, QStringLiteral("别处")));
    ASSERT_EQ(model.recordCount(), 0);
    QElapsedTimer clock;
    clock.start();
    // This test's own connection stands for another desktop.
    add({song(QStringLiteral("别处来的歌"), QStringLiteral("http://h.example/else.mp3"))});
    // qWaitFor polls up to 6000 ms; the bounds checked next are tighter per engine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.recordCount() == 1; }, 6000));
    // PostgreSQL notifies at once; a SQLite file is looked at every few seconds.
    EXPECT_LT(clock.elapsed(), GetParam() == Engine::PostgreSql ? 1000 : 4500);
    EXPECT_EQ(model.record(0).name, QStringLiteral("别处来的歌"));
}

TEST_P(LibraryTest, AnEditOfARecordChangedElsewhereWritesNothingAndShowsItAsItIsNow)
{
    add({song(QStringLiteral("甲"), QStringLiteral("http://h.example/a.mp3")),
         song(QStringLiteral("乙"), QStringLiteral("http://h.example/b.mp3")),
         song(QStringLiteral("丙"), QStringLiteral("http://h.example/c.mp3"))});
    struct Case
    {
        const char *name;
        const char *elsewhere; // what another desktop does to the record after it was shown
        bool gone;
    };
    // A rename keeps the record in the view, so gone is false. A delete removes it, and setting 类型
    // to '4' takes it out of this view; both are expected to report gone.
    const Case cases[] = {
        {"甲", "update media set 名称 = '甲（他处改过）' where id = ?", false},
        {"乙", "delete from media where id = ?", true},
        {"丙", "update media set 类型 = '4' where id = ?", true}, // moved to the films
    };
    for (const Case &c : cases) {
        LibraryModel model(service());
        ASSERT_TRUE(show(model, 220, QString::fromUtf8(c.name)));
        ASSERT_EQ(model.recordCount(), 1) << c.name;
        const LibraryRecord shown = wholeCurrent(model);
        ASSERT_TRUE(runLibraryQuery(QString::fromUtf8(c.elsewhere), {shown.id}).ok);
        LibraryRecord changed = shown;
        changed.country = QStringLiteral("这里的改动");
        // postCurrent receives the record as it was shown and the one wanted. The write is refused
        // as a conflict when the stored record no longer matches the shown one.
        const LibraryModel::Edit edit = waitFor([&](LibraryModel::EditDone done) {
            model.postCurrent(shown, changed, &model, std::move(done));
        });
        EXPECT_FALSE(edit.ok) << c.name;
        EXPECT_TRUE(edit.conflict) << c.name;
        EXPECT_EQ(edit.gone, c.gone) << c.name;
        // The country written by the refused edit must appear in no stored record at all, so the
        // test does not depend on the record still existing.
        const LibraryQueryResult stored =
            runLibraryQuery(QStringLiteral("select 国别 from media where 国别 = ?"), {changed.country});
        ASSERT_TRUE(stored.ok);
        EXPECT_TRUE(stored.rows.isEmpty()) << c.name << ": written over the other change";
        // For a record that still exists, both the edit's answer and the model's row must show the
        // other desktop's version in place of the refused one.
        if (!c.gone) {
            EXPECT_EQ(edit.current.name, QStringLiteral("甲（他处改过）"));
            EXPECT_EQ(model.record(0).name, QStringLiteral("甲（他处改过）"));
        }
    }
}

TEST_P(LibraryTest, TwoEditorsOfOneRecordLoseNothingTheyWereToldWasSaved)
{
    LibraryModel first(service());
    LibraryModel second(service());
    ASSERT_TRUE(show(first, 230));
    ASSERT_TRUE(show(second, 230));
    const LibraryRecord shown = wholeCurrent(first);
    LibraryRecord mine = shown;
    mine.country = QStringLiteral("第一位");
    LibraryRecord theirs = shown;
    theirs.content = QStringLiteral("第二位");
    // The two editors start from the same shown record and change different fields, yet the second
    // is refused rather than merged, so the stored content stays as shown.
    const LibraryModel::Edit one = waitFor([&](LibraryModel::EditDone done) {
        first.postCurrent(shown, mine, &first, std::move(done));
    });
    const LibraryModel::Edit two = waitFor([&](LibraryModel::EditDone done) {
        second.postCurrent(shown, theirs, &second, std::move(done));
    });
    EXPECT_TRUE(one.ok);
    EXPECT_TRUE(two.conflict);
    const LibraryQueryResult stored = runLibraryQuery(
        QStringLiteral("select 国别, 内容 from media where id = ?"), {shown.id});
    EXPECT_EQ(stored.value(0, QStringLiteral("国别")).toString(), QStringLiteral("第一位"));
    EXPECT_EQ(stored.value(0, QStringLiteral("内容")).toString(), shown.content);
}

TEST_P(LibraryTest, CursorFlagsMarkAttemptsToMovePastEitherEnd)
{
    LibraryModel model(service());
    ASSERT_TRUE(show(model, 220));
    ASSERT_EQ(model.recordCount(), 3);
    EXPECT_EQ(model.currentRow(), 0);
    EXPECT_TRUE(model.Bof());
    EXPECT_FALSE(model.Eof());
    model.Next();
    model.Next();
    EXPECT_EQ(model.currentRow(), 2);
    EXPECT_FALSE(model.Bof());
    EXPECT_FALSE(model.Eof()) << "on the last record, not yet past it";
    model.Next();
    EXPECT_EQ(model.currentRow(), 2) << "a move past the end leaves the last record current";
    EXPECT_TRUE(model.Eof());
    model.Prior();
    EXPECT_EQ(model.currentRow(), 1);
    EXPECT_FALSE(model.Eof());
    model.Prior();
    EXPECT_EQ(model.currentRow(), 0);
    EXPECT_FALSE(model.Bof()) << "on the first record, not yet before it";
    model.Prior();
    EXPECT_TRUE(model.Bof());
    EXPECT_EQ(model.currentRow(), 0);
    // A row chosen in the grid clears both flags.
    model.Next();
    // Choosing a row through the selection model is a move like any other: both flags are cleared.
    model.selection()->setCurrentIndex(model.index(2, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_FALSE(model.Bof());
    EXPECT_FALSE(model.Eof());
    // First() always sets Bof, as opening does.
    model.First();
    EXPECT_EQ(model.currentRow(), 0);
    EXPECT_TRUE(model.Bof());
}

TEST_P(LibraryTest, RowsArriveInOrderPageByPage)
{
    QList<LibraryRecord> many;
    for (int i = 0; i < LibraryModel::PageSize * 2 + 7; ++i)
        many.append(song(QStringLiteral("曲%1").arg(i, 4, 10, QLatin1Char('0')),
                         QStringLiteral("http://h.example/%1.mp3").arg(i), 3));
    add(many);
    LibraryModel model(service());
    QSignalSpy opened(&model, &LibraryModel::opened);
    QSignalSpy counted(&model, &LibraryModel::counted);
    model.open(223, QString());
    // Only the first page is read when opened fires, so rowCount is PageSize and more can be
    // fetched.
    ASSERT_TRUE(opened.wait(10000));
    // The first page shows before the rest is read; the count comes by itself.
    EXPECT_EQ(model.rowCount(), LibraryModel::PageSize);
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    // counted may already have fired before the spy could wait, hence the check of its size first.
    ASSERT_TRUE(counted.size() == 1 || counted.wait(10000));
    const int total = model.recordCount();
    // The starter records come before the added ones; their number is whatever the total leaves
    // once the added records are subtracted.
    const int starters = total - int(many.size());
    ASSERT_GE(starters, 1);
    EXPECT_EQ(model.record(starters).name, QStringLiteral("曲0000"));
    // starters + 200 lies past the first page, so that record is not read yet and reads as empty.
    EXPECT_TRUE(model.record(starters + 200).name.isEmpty()) << "not read yet";

    // After show the model holds every row, so rowCount equals the total and row starters + 200
    // has its name.
    ASSERT_TRUE(show(model, 223));
    EXPECT_EQ(model.rowCount(), total);
    EXPECT_EQ(model.record(total - 1).name, QStringLiteral("曲0262"));
    EXPECT_EQ(model.data(model.index(starters + 200, 0), Qt::DisplayRole).toString(),
              QStringLiteral("曲0200"));
    // A row past the end reads as an empty record rather than failing.
    EXPECT_TRUE(model.record(total).name.isEmpty());
}

TEST_P(LibraryTest, AStepPastTheRowsReadWaitsForTheirPage)
{
    QList<LibraryRecord> many;
    for (int i = 0; i < LibraryModel::PageSize + 5; ++i)
        many.append(song(QStringLiteral("步%1").arg(i), QStringLiteral("http://h.example/s%1").arg(i), 2));
    add(many);
    LibraryModel model(service());
    QSignalSpy opened(&model, &LibraryModel::opened);
    model.open(222, QStringLiteral("步"));
    ASSERT_TRUE(opened.wait(10000));
    // The current row is put on the last row read, with more matches still waiting to be fetched.
    model.setCurrentRow(model.rowCount() - 1);
    QSignalSpy moved(&model, &LibraryModel::moveDone);
    // Stepping onto a row not yet read may return before the move is done. isMovePending tells
    // whether to wait for moveDone, and the move must then land on row PageSize without setting
    // Eof.
    model.Next();
    if (model.isMovePending()) {
        ASSERT_TRUE(moved.wait(10000));
    }
    EXPECT_EQ(model.currentRow(), LibraryModel::PageSize);
    EXPECT_FALSE(model.Eof());
}

TEST_P(LibraryTest, EditsThroughAViewReachTheStoredRecord)
{
    LibraryModel films(service());
    ASSERT_TRUE(show(films, 230));
    LibraryRecord record = wholeCurrent(films);
    // The first record of code 230 must have the description 动作片, or the move to 235 checked below
    // would prove nothing.
    ASSERT_EQ(record.description, QStringLiteral("动作片"));
    record.name += QStringLiteral("（修订版）");
    record.description = QStringLiteral("科幻片");
    record.content = QStringLiteral("改过的简介 'quoted'");
    // The content contains quotes, so reading it back after the write shows it went through bound
    // values.
    const LibraryModel::Edit edit = post(films, record);
    ASSERT_TRUE(edit.ok) << edit.error.toStdString();
    // The grid keeps showing the record as written until the view is shown again.
    EXPECT_EQ(films.data(films.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("科幻片"));

    // Changing the description from 动作片 to 科幻片 moves the record from the view of 230 to that of
    // 235: only the latter finds it by its new name.
    LibraryModel scienceFiction(service());
    ASSERT_TRUE(show(scienceFiction, 235, record.name));
    ASSERT_EQ(scienceFiction.recordCount(), 1);
    EXPECT_EQ(wholeCurrent(scienceFiction).content, QStringLiteral("改过的简介 'quoted'"));
    LibraryModel action(service());
    ASSERT_TRUE(show(action, 230, record.name));
    EXPECT_EQ(action.recordCount(), 0);
}

TEST_P(LibraryTest, DeletingMakesTheNextRecordCurrentAndRemovesItForGood)
{
    LibraryModel model(service());
    ASSERT_TRUE(show(model, 21));
    const int count = model.recordCount();
    // Row 1 is made current, so the record that follows it, row 2, is remembered before the
    // deletion.
    model.Next();
    const LibraryRecord gone = model.currentRecord();
    const LibraryRecord next = model.record(2);
    const LibraryModel::Edit removal = removeCurrent(model);
    ASSERT_TRUE(removal.ok) << removal.error.toStdString();
    EXPECT_EQ(model.recordCount(), count - 1);
    // After the delete, the record that followed becomes current, and the stored row is gone from
    // media.
    EXPECT_EQ(model.currentRecord().id, next.id);
    const LibraryQueryResult found = runLibraryQuery(
        QStringLiteral("select count(*) from media where id = ?"), {gone.id});
    ASSERT_TRUE(found.ok);
    EXPECT_EQ(found.rows.at(0).at(0).toInt(), 0);
}

TEST_P(LibraryTest, ImportingAListFillsTheChosenRegionOrGenre)
{
    // The second m3u8 entry has no #EXTINF, so its name comes from the percent-decoded address.
    m_folder.write(QStringLiteral("港台.m3u8"),
                   "#EXTM3U\n#EXTINF:-1,海边的歌\nhttp://h.example/haibian.mp3\n"
                   "http://h.example/%E5%A4%9C.mp3\n");
    m_folder.write(QStringLiteral("films.pls"),
                   "[playlist]\nFile1=rtsp://h.example/f.rm\nTitle1=" +
                       QStringLiteral("银河").toUtf8() + "\n");
    QString error;
    // importFile returns the number of records written: 2 and 1 here. A file that cannot be read
    // returns -1 and fills the error.
    ASSERT_EQ(LibraryImport::importFile(m_folder.file(QStringLiteral("港台.m3u8")), 221, &error), 2)
        << error.toStdString();
    ASSERT_EQ(LibraryImport::importFile(m_folder.file(QStringLiteral("films.pls")), 235, &error), 1)
        << error.toStdString();
    EXPECT_EQ(LibraryImport::importFile(m_folder.file(QStringLiteral("missing.m3u")), 221, &error),
              -1);
    EXPECT_FALSE(error.isEmpty());

    LibraryModel songs(service());
    // Both imported songs hold h.example in their address and come back in the order of the list.
    ASSERT_TRUE(show(songs, 221, QStringLiteral("h.example")));
    EXPECT_EQ(names(songs), (QStringList{QStringLiteral("海边的歌"), QStringLiteral("夜")}));
    LibraryModel films(service());
    ASSERT_TRUE(show(films, 235, QStringLiteral("银河")));
    ASSERT_EQ(films.recordCount(), 1);
    // A record imported under code 235 gets the description 科幻片, so the chosen code decides the
    // description the record is stored with.
    EXPECT_EQ(films.record(0).description, QStringLiteral("科幻片"));
}

TEST_P(LibraryTest, BoundQueriesFindNamesHoldingApostrophes)
{
    add({song(QStringLiteral("Don't Stop"), QStringLiteral("http://h.example/d.mp3"))});
    // The apostrophe in the bound value needs no doubling. The empty 内容 of the added record comes
    // back as an empty string.
    const LibraryQueryResult found = runLibraryQuery(
        QStringLiteral("select 内容, 名称 from query where 名称 = ?"), {QStringLiteral("Don't Stop")});
    ASSERT_TRUE(found.ok) << found.error.toStdString();
    ASSERT_EQ(found.rows.size(), 1);
    EXPECT_EQ(found.value(0, QStringLiteral("名称")).toString(), QStringLiteral("Don't Stop"));
    EXPECT_EQ(found.value(0, QStringLiteral("内容")).toString(), QString());

    // A statement against a missing table reports failure through ok and error, without throwing.
    const LibraryQueryResult broken =
        runLibraryQuery(QStringLiteral("select * from nowhere where 名称 = ?"), {1});
    EXPECT_FALSE(broken.ok);
    EXPECT_FALSE(broken.error.isEmpty());
}

// Instantiates the parameterised LibraryTest cases above; GetParam() in each case gives the engine
// the case runs against.
VELMARIS_LIBRARY_ENGINES(LibraryTest);

// ---- opening: the settings, files that are not a library, servers that cannot be reached ----

class LibraryOpenTest : public ::testing::Test
{
protected:
    // The program folder is what places the settings file and data/mydb, so every test here works
    // inside its own temporary folder.
    void SetUp() override { AppPaths::setProgramFolderForTesting(m_folder.path()); }
    void TearDown() override
    {
        // Closing here keeps a library opened by one test from being seen by the next, and the
        // folder override is cleared afterwards.
        LibraryDatabase::close();
        AppPaths::setProgramFolderForTesting(QString());
    }
    TempFolder m_folder;
};

TEST_F(LibraryOpenTest, FirstNeedCreatesMydbInTheDataFolderBesideTheSettings)
{
    QString error;
    // With no settings written, ensureOpen falls back to a SQLite library named mydb in the data
    // folder under the program folder.
    ASSERT_TRUE(LibraryDatabase::ensureOpen(&error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(m_folder.file(QStringLiteral("data/mydb"))));
    EXPECT_EQ(LibraryDatabase::engine(), Engine::Sqlite);
}

TEST_F(LibraryOpenTest, AFileThatIsNotADatabaseIsRefusedAndKept)
{
    const QByteArray notes = "这不是数据库, just notes\n" + QByteArray(5000, 'x');
    QDir().mkpath(m_folder.file(QStringLiteral("data")));
    // The data folder is created first so that the notes file sits exactly where the library would
    // be created.
    m_folder.write(QStringLiteral("data/mydb"), notes);
    QString error;
    EXPECT_FALSE(LibraryDatabase::ensureOpen(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("不是网络媒体库的数据库"))) << error.toStdString();
    EXPECT_FALSE(LibraryDatabase::isOpen());
    // The refused file is left byte for byte as it was, so a library is never written over an
    // unrelated file.
    EXPECT_EQ(m_folder.read(QStringLiteral("data/mydb")), notes);
}

TEST_F(LibraryOpenTest, ASqliteDatabaseOfAnotherProgramIsRefusedAndKept)
{
    const QString path = m_folder.file(QStringLiteral("other.db"));
    {
        // The connection lives inside this block so its handle is gone before removeDatabase is
        // called; Qt warns when a connection is removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "other");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("create table notes (body text)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    const QByteArray before = m_folder.read(QStringLiteral("other.db"));
    // The File key of the Library section points the library at this foreign database.
    IniFile(AppPaths::settingsFile()).writeString(QStringLiteral("Library"), QStringLiteral("File"), path);
    QString error;
    EXPECT_FALSE(LibraryDatabase::ensureOpen(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("不是网络媒体库"))) << error.toStdString();
    // The refused database is left as it was, without any of the library's tables added to it.
    EXPECT_EQ(m_folder.read(QStringLiteral("other.db")), before);
}

TEST_F(LibraryOpenTest, ALibraryOfANewerSchemaIsRefused)
{
    LibrarySettings settings;
    settings.file = m_folder.file(QStringLiteral("mydb"));
    QString error;
    ASSERT_TRUE(LibraryDatabase::open(settings, &error)) << error.toStdString();
    // Raises the stored version by one, as a later program would leave it; opening again must
    // refuse it and name the stored version in the message.
    runLibraryQuery(QStringLiteral("update library_version set version = ?"),
                    {LibrarySchema::Version + 1});
    LibraryDatabase::close();
    EXPECT_FALSE(LibraryDatabase::open(settings, &error));
    EXPECT_TRUE(error.contains(QString::number(LibrarySchema::Version + 1))) << error.toStdString();
}

TEST_F(LibraryOpenTest, AnUnknownDriverIsNamedInTheMessage)
{
    // An unsupported Driver value fails the open and appears in the error text.
    IniFile(AppPaths::settingsFile()).writeString(QStringLiteral("Library"), QStringLiteral("Driver"), "ODBC");
    QString error;
    EXPECT_FALSE(LibraryDatabase::ensureOpen(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("ODBC"))) << error.toStdString();
}

TEST_F(LibraryOpenTest, SettingsKeysChooseTheServerWithAdminAsTheDefaultUser)
{
    IniFile ini(AppPaths::settingsFile());
    // With no keys written, the engine is SQLite, the user is admin and the password is empty.
    LibrarySettings defaults = LibrarySettings::read(ini);
    EXPECT_EQ(defaults.engine, Engine::Sqlite);
    EXPECT_EQ(defaults.user, QStringLiteral("admin"));
    EXPECT_TRUE(defaults.password.isEmpty());
    ini.writeString("Library", "Driver", "PostgreSQL");
    ini.writeString("Library", "Host", "db.example.net");
    // The port is written as the string "6543" and read back as the number 6543. The user stays
    // admin because no User key is written.
    ini.writeString("Library", "Port", "6543");
    ini.writeString("Library", "Database", "media");
    const LibrarySettings server = LibrarySettings::read(ini);
    EXPECT_EQ(server.engine, Engine::PostgreSql);
    EXPECT_EQ(server.host, QStringLiteral("db.example.net"));
    EXPECT_EQ(server.port, 6543);
    EXPECT_EQ(server.database, QStringLiteral("media"));
    EXPECT_EQ(server.user, QStringLiteral("admin"));
}

class PostgreSqlOpenTest : public LibraryOpenTest
{
protected:
    void SetUp() override
    {
        LibraryOpenTest::SetUp();
        QString reason;
        // Without a reachable PostgreSQL server for the tests, freshLibrarySettings reports why,
        // and GTEST_SKIP in SetUp skips the test body.
        if (!freshLibrarySettings(Engine::PostgreSql, m_folder, &m_settings, &reason))
            GTEST_SKIP() << reason.toStdString();
    }
    LibrarySettings m_settings;
};

TEST_F(PostgreSqlOpenTest, AServerThatCannotBeReachedGivesTheDriversText)
{
    LibrarySettings settings = m_settings;
    settings.port = 1; // nothing listens there
    QString error;
    // The driver's own text comes back in the error, and nothing stays open after the failed
    // attempt.
    EXPECT_FALSE(LibraryDatabase::open(settings, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(LibraryDatabase::isOpen());
}

TEST_F(PostgreSqlOpenTest, AWrongPasswordIsRefusedWithoutShowingIt)
{
    LibrarySettings settings = m_settings;
    settings.password = QStringLiteral("not-the-Password-42");
    QString error;
    EXPECT_FALSE(LibraryDatabase::open(settings, &error));
    EXPECT_FALSE(error.isEmpty());
    // The error text must not contain the password that was tried.
    EXPECT_FALSE(error.contains(settings.password)) << error.toStdString();
}

TEST_F(PostgreSqlOpenTest, WithoutAPasswordKeyThePasswordFileIsUsed)
{
    const QString passFile = m_folder.file(QStringLiteral("pgpass"));
    // Each password file line is host:port:database:user:password, with * matching any database.
    m_folder.write(QStringLiteral("pgpass"),
                   QStringLiteral("127.0.0.1:%1:*:%2:%3\n")
                       .arg(m_settings.port)
                       .arg(PgTestServer::user(), PgTestServer::password())
                       .toUtf8());
    // libpq ignores a password file that others may read, so it is made readable by its owner
    // only.
    QFile::setPermissions(passFile, QFile::ReadOwner | QFile::WriteOwner);
    // PGPASSFILE points libpq at this file. The ini below writes no Password key, so the file is
    // the only way to authenticate.
    qputenv("PGPASSFILE", QFile::encodeName(passFile));
    IniFile ini(AppPaths::settingsFile());
    ini.writeString("Library", "Driver", "PostgreSQL");
    ini.writeString("Library", "Host", "127.0.0.1");
    ini.writeInteger("Library", "Port", m_settings.port);
    ini.writeString("Library", "Database", m_settings.database);
    QString error;
    const bool opened = LibraryDatabase::ensureOpen(&error);
    // The variable is unset before asserting, so a failed open does not leave it set for later
    // tests.
    qunsetenv("PGPASSFILE");
    ASSERT_TRUE(opened) << error.toStdString();
    EXPECT_EQ(LibraryDatabase::engine(), Engine::PostgreSql);
}

} // namespace
