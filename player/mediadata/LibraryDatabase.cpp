#include "mediadata/LibraryDatabase.h"

#include "mediadata/LibrarySchema.h"

#include "AppPaths.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace LibraryDatabase {
namespace {

// A Qt SQL connection belongs to the thread that made it: each thread that reads the library
// (the library's worker, a test's own thread) holds a connection and its facts of its own.
thread_local Engine t_engine = Engine::Sqlite;

Engine &openEngine()
{
    return t_engine;
}

struct SearchTables
{
    bool trigramIndex = false;
    bool textTable = false;
    bool gramTable = false;
};

thread_local SearchTables t_searchTables;

SearchTables &openSearchTables()
{
    return t_searchTables;
}

bool hasTable(QSqlDatabase db, const QString &name)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select count(*) from sqlite_master where name = ?"));
    query.addBindValue(name);
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

SearchTables findSearchTables(QSqlDatabase db, Engine engine)
{
    return {engine == Engine::Sqlite && hasTable(db, QStringLiteral("media_search")),
            LibrarySchema::hasSearchText(db, engine), LibrarySchema::hasGramTable(db, engine)};
}

QString connectionName()
{
    return QString::fromLatin1(ConnectionName) + QLatin1Char('@') +
           QString::number(quintptr(QThread::currentThreadId()), 16);
}

// SQLite opens any file and only fails at the first statement, and an empty file becomes a
// database. A file that holds something else (a user who named the wrong file) is refused
// here, before anything could be written to it.
bool isSqliteFileOrAbsent(const QString &path)
{
    QFile file(path);
    if (!file.exists() || file.size() == 0)
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return true; // the driver reports what stops it from reading
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool openSqlite(QSqlDatabase &db, const LibrarySettings &settings, QString *error)
{
    const QString path = settings.file;
    if (!isSqliteFileOrAbsent(path)) {
        *error = QStringLiteral("文件“%1”不是网络媒体库的数据库，未作改动。")
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    db.setDatabaseName(path);
    // Another program holding the file for a moment (a backup, a second player) makes us
    // wait briefly instead of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("select count(*) from sqlite_master"))) {
        *error = QStringLiteral("文件“%1”不是网络媒体库的数据库，未作改动。\n%2")
                     .arg(QDir::toNativeSeparators(path), check.lastError().text());
        return false;
    }
    return true;
}

bool openPostgreSql(QSqlDatabase &db, const LibrarySettings &settings, QString *error)
{
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    // Without a password libpq looks in the user's password file, as every PostgreSQL
    // client does. The password goes to the driver only: never into a message or a log.
    if (!settings.password.isEmpty())
        db.setPassword(settings.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=5;application_name=velmaris"));
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery setup(db);
    setup.exec(QStringLiteral("set client_encoding to 'UTF8'"));
    return true;
}

} // namespace

bool ensureOpen(QString *error)
{
    if (isOpen())
        return true;
    return open(LibrarySettings::read(IniFile(AppPaths::settingsFile())), error);
}

bool open(const LibrarySettings &settings, QString *error)
{
    close();
    QString driver;
    switch (settings.engine) {
    case Engine::Sqlite:
        driver = QStringLiteral("QSQLITE");
        break;
    case Engine::PostgreSql:
        driver = QStringLiteral("QPSQL");
        break;
    case Engine::Unknown:
        *error = QStringLiteral("设置文件中网络媒体库的 Driver“%1”无法识别：可用 SQLite 或 PostgreSQL。")
                     .arg(settings.driverText);
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        *error = QStringLiteral("没有安装数据库驱动 %1。").arg(driver);
        return false;
    }
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, connectionName());
        ok = settings.engine == Engine::Sqlite ? openSqlite(db, settings, error)
                                               : openPostgreSql(db, settings, error);
        ok = ok && LibrarySchema::ensure(db, settings.engine, error);
        if (ok)
            openSearchTables() = findSearchTables(db, settings.engine);
        else
            db.close();
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(connectionName());
        return false;
    }
    openEngine() = settings.engine;
    return true;
}

bool isOpen()
{
    return QSqlDatabase::contains(connectionName()) &&
           QSqlDatabase::database(connectionName(), false).isOpen();
}

void close()
{
    if (!QSqlDatabase::contains(connectionName()))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName());
}

QSqlDatabase database()
{
    return QSqlDatabase::database(connectionName(), false);
}

Engine engine()
{
    return openEngine();
}

bool hasSearchIndex()
{
    return isOpen() && openSearchTables().trigramIndex;
}

bool hasSearchText()
{
    return isOpen() && openSearchTables().textTable;
}

bool hasGramTable()
{
    return isOpen() && openSearchTables().gramTable;
}

} // namespace LibraryDatabase
