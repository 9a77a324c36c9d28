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

#include <QFile>
#include <QItemSelectionModel>
#include <QSqlQuery>

namespace {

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

void add(const QList<LibraryRecord> &records)
{
    QString error;
    ASSERT_TRUE(LibraryRecords::insertAll(LibraryDatabase::database(), records, &error))
        << error.toStdString();
}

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
    int code;
    const char *text;
    Engine engine;
    const char *statement;
};

TEST(LibraryStatements, ReadAsTheCategoryAndSearchStatementsWithTheTextBound)
{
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
        const QString pattern = QStringLiteral("%") + QString::fromUtf8(c.text) + "%";
        const QVariantList values =
            *c.text && *c.statement ? QVariantList{pattern, pattern, pattern, pattern} : QVariantList{};
        EXPECT_EQ(statement.values, values) << c.code;
    }
}

TEST(LibraryStatements, AnApostropheIsBoundNotSpliced)
{
    const LibraryStatement statement =
        LibraryStatements::category(22, QStringLiteral("Rock'n"), Engine::Sqlite);
    EXPECT_FALSE(statement.text.contains(QLatin1Char('\'')));
    EXPECT_EQ(statement.values.first(), QStringLiteral("%Rock'n%"));
}

// ---- import parsing, without a database ----

struct ImportCase
{
    const char *suffix;
    QByteArray bytes;
    QList<LibraryImport::Entry> entries;
};

TEST(LibraryImport, TakesNamesFromTheListElseFromTheAddress)
{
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
        ASSERT_EQ(entries.size(), c.entries.size()) << c.suffix;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries.at(i).name, c.entries.at(i).name) << c.suffix << " " << i;
            EXPECT_EQ(entries.at(i).address, c.entries.at(i).address) << c.suffix << " " << i;
        }
    }
}

// ---- against both engines ----

TEST_P(LibraryTest, AFreshLibraryFillsEveryViewWithTheStarterRecords)
{
    for (int code : LibraryCategories::allCodes()) {
        LibraryModel model;
        ASSERT_TRUE(show(model, code));
        EXPECT_GT(model.recordCount(), 0) << LibraryCategories::tableFor(code).toStdString();
        const QString type = LibraryCategories::typeValue(code);
        for (int row = 0; row < model.recordCount(); ++row)
            EXPECT_EQ(model.record(row).type, type) << code << " row " << row;
    }
    const LibraryQueryResult all =
        runLibraryQuery(QStringLiteral("select count(*) from query"), {});
    ASSERT_TRUE(all.ok) << all.error.toStdString();
    EXPECT_EQ(all.rows.at(0).at(0).toInt(), LibraryStarter::records().size());

    const LibraryQueryResult version =
        runLibraryQuery(QStringLiteral("select version from library_version"), {});
    ASSERT_TRUE(version.ok);
    EXPECT_EQ(version.rows.at(0).at(0).toInt(), LibrarySchema::Version);
}

TEST_P(LibraryTest, OpeningAgainKeepsTheLibraryAsItIs)
{
    add({song(QStringLiteral("新歌"), QStringLiteral("http://h.example/new.mp3"))});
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
    const QList<Case> cases{
        {"rock'N", {QStringLiteral("Rock'n'Roll Radio")}},
        {"0%", {QStringLiteral("百分之100%")}},
        {"\\share", {QStringLiteral("网上邻居")}},
        {"没有这样的东西", {}},
    };
    for (const Case &c : cases) {
        LibraryModel model;
        ASSERT_TRUE(show(model, 22, QString::fromUtf8(c.text)));
        EXPECT_EQ(names(model), c.found) << c.text;
    }
    // "%" and "_" keep their meaning in the pattern: "%" alone matches every record.
    LibraryModel whole;
    LibraryModel everything;
    ASSERT_TRUE(show(whole, 22));
    ASSERT_TRUE(show(everything, 22, QStringLiteral("%")));
    EXPECT_EQ(everything.recordCount(), whole.recordCount());
    LibraryModel underscore;
    ASSERT_TRUE(show(underscore, 222, QStringLiteral("a_b")));
    EXPECT_EQ(names(underscore), QStringList{QStringLiteral("a_b")});
}

// What reading every record of the view with the statement's own conditions finds.
QList<qint64> idsFoundByReadingEveryRecord(const LibraryStatement &statement)
{
    const LibraryQueryResult all = runLibraryQuery(
        QStringLiteral("select id from (%1) as q order by id").arg(statement.text), statement.values);
    EXPECT_TRUE(all.ok) << all.error.toStdString();
    QList<qint64> ids;
    for (const QVariantList &row : all.rows)
        ids.append(row.at(0).toLongLong());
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
    add({song(QStringLiteral("Rock'n'Roll Radio"), QStringLiteral("http://h.example/rock.mp3")),
         song(QStringLiteral("周杰伦 晴天"), QStringLiteral("http://h.example/qt.mp3"), 1,
              QStringLiteral("流行")),
         song(QStringLiteral("ÉCOLE é"), QStringLiteral("http://h.example/e.mp3"), 2),
         song(QStringLiteral("网上邻居"), QStringLiteral("\\\\server\\share\\歌.mp3"), 1),
         song(QStringLiteral("a_b 100%"), QStringLiteral("http://h.example/ab.mp3"), 2)});
    // Short texts, texts of every letter case, pattern characters and texts that would
    // span two fields if the fields were simply joined.
    const char *const texts[] = {"a", "R", "rO", "周", "晴天", "é", "É", "'", "\\", "1", "没有",
                                 "0%", "a_", "_", "%", "rock'N", "天\n流", "dio\nhttp", "3\n"};
    for (const char *text : texts) {
        LibraryModel model;
        const LibraryStatement statement =
            LibraryStatements::category(22, QString::fromUtf8(text), GetParam());
        ASSERT_TRUE(show(model, 22, QString::fromUtf8(text)));
        EXPECT_EQ(ids(model), idsFoundByReadingEveryRecord(statement)) << text;
    }
}

TEST_P(LibraryTest, ShortSearchesFollowEditsAndDeletions)
{
    add({song(QStringLiteral("旧名"), QStringLiteral("http://h.example/old.mp3"))});
    LibraryModel model;
    ASSERT_TRUE(show(model, 22, QStringLiteral("旧名")));
    ASSERT_EQ(model.recordCount(), 1);
    LibraryRecord record = model.currentRecord();
    record.name = QStringLiteral("新名");
    QString error;
    ASSERT_TRUE(model.postCurrent(record, &error)) << error.toStdString();

    struct Case
    {
        const char *text;
        int found;
    };
    for (const Case &c : {Case{"旧名", 0}, Case{"新名", 1}, Case{"新", 1}}) {
        LibraryModel again;
        ASSERT_TRUE(show(again, 22, QString::fromUtf8(c.text)));
        EXPECT_EQ(again.recordCount(), c.found) << c.text;
    }
    LibraryModel renamed;
    ASSERT_TRUE(show(renamed, 22, QStringLiteral("新名")));
    ASSERT_TRUE(renamed.deleteCurrent(&error)) << error.toStdString();
    LibraryModel gone;
    ASSERT_TRUE(show(gone, 22, QStringLiteral("新名")));
    EXPECT_EQ(gone.recordCount(), 0);
}

TEST_P(LibraryTest, ALibraryWithoutTheSearchTextGetsItAtItsNextOpening)
{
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
    add({song(QStringLiteral("补上的歌"), QStringLiteral("http://h.example/late.mp3"))});
    LibraryDatabase::close();

    QString error;
    ASSERT_TRUE(LibraryDatabase::open(m_settings, &error)) << error.toStdString();
    EXPECT_TRUE(LibraryDatabase::hasSearchText());
    LibraryModel model;
    ASSERT_TRUE(show(model, 22, QStringLiteral("补上")));
    EXPECT_EQ(names(model), QStringList{QStringLiteral("补上的歌")});
}

TEST_P(LibraryTest, ASearchThatFindsNothingLeavesAnEmptyOpenResult)
{
    LibraryModel model;
    ASSERT_TRUE(show(model, 20, QStringLiteral("'; drop table media; --")));
    EXPECT_TRUE(model.isOpen());
    EXPECT_EQ(model.recordCount(), 0);
    EXPECT_TRUE(model.Bof());
    EXPECT_TRUE(model.Eof());
    EXPECT_EQ(model.currentRow(), -1);
    LibraryModel again;
    ASSERT_TRUE(show(again, 20));
    EXPECT_GT(again.recordCount(), 0);
}

TEST_P(LibraryTest, AFailedStatementKeepsWhatWasShown)
{
    LibraryModel model;
    ASSERT_TRUE(show(model, 21));
    const int count = model.recordCount();
    QString error;
    EXPECT_FALSE(model.run({QStringLiteral("select * from no_such_view"), {}, {}, {}},
                           QStringLiteral("no_such_view"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(model.recordCount(), count);
    EXPECT_EQ(model.statement().text, QStringLiteral("select * from qryradio"));
}

TEST_P(LibraryTest, CursorFlagsMarkAttemptsToMovePastEitherEnd)
{
    LibraryModel model;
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
    model.selection()->setCurrentIndex(model.index(2, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_FALSE(model.Bof());
    EXPECT_FALSE(model.Eof());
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
    LibraryModel model;
    ASSERT_TRUE(show(model, 223));
    const int starters = model.recordCount() - int(many.size());
    ASSERT_GE(starters, 1);
    EXPECT_EQ(model.record(model.recordCount() - 1).name, QStringLiteral("曲0262"));
    EXPECT_EQ(model.record(starters).name, QStringLiteral("曲0000"));
    EXPECT_EQ(model.data(model.index(starters + 200, 0), Qt::DisplayRole).toString(),
              QStringLiteral("曲0200"));
    EXPECT_TRUE(model.record(model.recordCount()).name.isEmpty());
}

TEST_P(LibraryTest, EditsThroughAViewReachTheStoredRecord)
{
    LibraryModel films;
    ASSERT_TRUE(show(films, 230));
    LibraryRecord record = films.currentRecord();
    ASSERT_EQ(record.description, QStringLiteral("动作片"));
    record.name += QStringLiteral("（修订版）");
    record.description = QStringLiteral("科幻片");
    record.content = QStringLiteral("改过的简介 'quoted'");
    QString error;
    ASSERT_TRUE(films.postCurrent(record, &error)) << error.toStdString();
    // The grid keeps showing the record as written until the view is shown again.
    EXPECT_EQ(films.data(films.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("科幻片"));

    LibraryModel scienceFiction;
    ASSERT_TRUE(show(scienceFiction, 235, record.name));
    ASSERT_EQ(scienceFiction.recordCount(), 1);
    EXPECT_EQ(scienceFiction.record(0).content, QStringLiteral("改过的简介 'quoted'"));
    LibraryModel action;
    ASSERT_TRUE(show(action, 230, record.name));
    EXPECT_EQ(action.recordCount(), 0);
}

TEST_P(LibraryTest, DeletingMakesTheNextRecordCurrentAndRemovesItForGood)
{
    LibraryModel model;
    ASSERT_TRUE(show(model, 21));
    const int count = model.recordCount();
    model.Next();
    const LibraryRecord gone = model.currentRecord();
    const LibraryRecord next = model.record(2);
    QString error;
    ASSERT_TRUE(model.deleteCurrent(&error)) << error.toStdString();
    EXPECT_EQ(model.recordCount(), count - 1);
    EXPECT_EQ(model.currentRecord().id, next.id);
    const LibraryQueryResult found = runLibraryQuery(
        QStringLiteral("select count(*) from media where id = ?"), {gone.id});
    ASSERT_TRUE(found.ok);
    EXPECT_EQ(found.rows.at(0).at(0).toInt(), 0);
}

TEST_P(LibraryTest, ImportingAListFillsTheChosenRegionOrGenre)
{
    m_folder.write(QStringLiteral("港台.m3u8"),
                   "#EXTM3U\n#EXTINF:-1,海边的歌\nhttp://h.example/haibian.mp3\n"
                   "http://h.example/%E5%A4%9C.mp3\n");
    m_folder.write(QStringLiteral("films.pls"),
                   "[playlist]\nFile1=rtsp://h.example/f.rm\nTitle1=" +
                       QStringLiteral("银河").toUtf8() + "\n");
    QString error;
    ASSERT_EQ(LibraryImport::importFile(m_folder.file(QStringLiteral("港台.m3u8")), 221, &error), 2)
        << error.toStdString();
    ASSERT_EQ(LibraryImport::importFile(m_folder.file(QStringLiteral("films.pls")), 235, &error), 1)
        << error.toStdString();
    EXPECT_EQ(LibraryImport::importFile(m_folder.file(QStringLiteral("missing.m3u")), 221, &error),
              -1);
    EXPECT_FALSE(error.isEmpty());

    LibraryModel songs;
    ASSERT_TRUE(show(songs, 221, QStringLiteral("h.example")));
    EXPECT_EQ(names(songs), (QStringList{QStringLiteral("海边的歌"), QStringLiteral("夜")}));
    LibraryModel films;
    ASSERT_TRUE(show(films, 235, QStringLiteral("银河")));
    ASSERT_EQ(films.recordCount(), 1);
    EXPECT_EQ(films.record(0).description, QStringLiteral("科幻片"));
}

TEST_P(LibraryTest, BoundQueriesFindNamesHoldingApostrophes)
{
    add({song(QStringLiteral("Don't Stop"), QStringLiteral("http://h.example/d.mp3"))});
    const LibraryQueryResult found = runLibraryQuery(
        QStringLiteral("select 内容, 名称 from query where 名称 = ?"), {QStringLiteral("Don't Stop")});
    ASSERT_TRUE(found.ok) << found.error.toStdString();
    ASSERT_EQ(found.rows.size(), 1);
    EXPECT_EQ(found.value(0, QStringLiteral("名称")).toString(), QStringLiteral("Don't Stop"));
    EXPECT_EQ(found.value(0, QStringLiteral("内容")).toString(), QString());

    const LibraryQueryResult broken =
        runLibraryQuery(QStringLiteral("select * from nowhere where 名称 = ?"), {1});
    EXPECT_FALSE(broken.ok);
    EXPECT_FALSE(broken.error.isEmpty());
}

VELMARIS_LIBRARY_ENGINES(LibraryTest);

// ---- opening: the settings, files that are not a library, servers that cannot be reached ----

class LibraryOpenTest : public ::testing::Test
{
protected:
    void SetUp() override { AppPaths::setProgramFolderForTesting(m_folder.path()); }
    void TearDown() override
    {
        LibraryDatabase::close();
        AppPaths::setProgramFolderForTesting(QString());
    }
    TempFolder m_folder;
};

TEST_F(LibraryOpenTest, FirstNeedCreatesMydbInTheDataFolderBesideTheSettings)
{
    QString error;
    ASSERT_TRUE(LibraryDatabase::ensureOpen(&error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(m_folder.file(QStringLiteral("data/mydb"))));
    EXPECT_EQ(LibraryDatabase::engine(), Engine::Sqlite);
}

TEST_F(LibraryOpenTest, AFileThatIsNotADatabaseIsRefusedAndKept)
{
    const QByteArray notes = "这不是数据库, just notes\n" + QByteArray(5000, 'x');
    QDir().mkpath(m_folder.file(QStringLiteral("data")));
    m_folder.write(QStringLiteral("data/mydb"), notes);
    QString error;
    EXPECT_FALSE(LibraryDatabase::ensureOpen(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("不是网络媒体库的数据库"))) << error.toStdString();
    EXPECT_FALSE(LibraryDatabase::isOpen());
    EXPECT_EQ(m_folder.read(QStringLiteral("data/mydb")), notes);
}

TEST_F(LibraryOpenTest, ASqliteDatabaseOfAnotherProgramIsRefusedAndKept)
{
    const QString path = m_folder.file(QStringLiteral("other.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "other");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("create table notes (body text)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    const QByteArray before = m_folder.read(QStringLiteral("other.db"));
    IniFile(AppPaths::settingsFile()).writeString(QStringLiteral("Library"), QStringLiteral("File"), path);
    QString error;
    EXPECT_FALSE(LibraryDatabase::ensureOpen(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("不是网络媒体库"))) << error.toStdString();
    EXPECT_EQ(m_folder.read(QStringLiteral("other.db")), before);
}

TEST_F(LibraryOpenTest, ALibraryOfANewerSchemaIsRefused)
{
    LibrarySettings settings;
    settings.file = m_folder.file(QStringLiteral("mydb"));
    QString error;
    ASSERT_TRUE(LibraryDatabase::open(settings, &error)) << error.toStdString();
    runLibraryQuery(QStringLiteral("update library_version set version = ?"),
                    {LibrarySchema::Version + 1});
    LibraryDatabase::close();
    EXPECT_FALSE(LibraryDatabase::open(settings, &error));
    EXPECT_TRUE(error.contains(QString::number(LibrarySchema::Version + 1))) << error.toStdString();
}

TEST_F(LibraryOpenTest, AnUnknownDriverIsNamedInTheMessage)
{
    IniFile(AppPaths::settingsFile()).writeString(QStringLiteral("Library"), QStringLiteral("Driver"), "ODBC");
    QString error;
    EXPECT_FALSE(LibraryDatabase::ensureOpen(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("ODBC"))) << error.toStdString();
}

TEST_F(LibraryOpenTest, SettingsKeysChooseTheServerWithAdminAsTheDefaultUser)
{
    IniFile ini(AppPaths::settingsFile());
    LibrarySettings defaults = LibrarySettings::read(ini);
    EXPECT_EQ(defaults.engine, Engine::Sqlite);
    EXPECT_EQ(defaults.user, QStringLiteral("admin"));
    EXPECT_TRUE(defaults.password.isEmpty());
    ini.writeString("Library", "Driver", "PostgreSQL");
    ini.writeString("Library", "Host", "db.example.net");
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
    EXPECT_FALSE(error.contains(settings.password)) << error.toStdString();
}

TEST_F(PostgreSqlOpenTest, WithoutAPasswordKeyThePasswordFileIsUsed)
{
    const QString passFile = m_folder.file(QStringLiteral("pgpass"));
    m_folder.write(QStringLiteral("pgpass"),
                   QStringLiteral("127.0.0.1:%1:*:%2:%3\n")
                       .arg(m_settings.port)
                       .arg(PgTestServer::user(), PgTestServer::password())
                       .toUtf8());
    QFile::setPermissions(passFile, QFile::ReadOwner | QFile::WriteOwner);
    qputenv("PGPASSFILE", QFile::encodeName(passFile));
    IniFile ini(AppPaths::settingsFile());
    ini.writeString("Library", "Driver", "PostgreSQL");
    ini.writeString("Library", "Host", "127.0.0.1");
    ini.writeInteger("Library", "Port", m_settings.port);
    ini.writeString("Library", "Database", m_settings.database);
    QString error;
    const bool opened = LibraryDatabase::ensureOpen(&error);
    qunsetenv("PGPASSFILE");
    ASSERT_TRUE(opened) << error.toStdString();
    EXPECT_EQ(LibraryDatabase::engine(), Engine::PostgreSql);
}

} // namespace
