// Times the network media library at 10,000, 100,000 and 1,000,000 songs in one category, on
// a SQLite file and on a throw-away PostgreSQL server (started here on 127.0.0.1 when the
// server programs are installed), through the library's own thread as the list window uses
// it: a category's first rows, a page at the end, searches of one, two and more characters
// found in all, some or no records, an edit, an import of 10,000 entries. Each step runs
// several times; the median is shown with the slowest, and the growth from 100,000 to
// 1,000,000 records at the end.
//
//     library_bench [largest size, default 1000000] [sqlite|postgresql: one engine only]
//                   [folder keeping the SQLite files]
//
// With a folder, each size's SQLite file is kept there and a file already filled is measured
// again without filling it anew (filling a million records takes minutes); it then holds the
// edits and imports of the runs before.
#include "PgTestServer.h"

#include "AppPaths.h"
#include "mediadata/LibraryDatabase.h"
#include "mediadata/LibraryImport.h"
#include "mediadata/LibraryModel.h"
#include "mediadata/LibraryPages.h"
#include "mediadata/LibraryService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

using Engine = LibrarySettings::Engine;
const int Runs = 9;
const int WaitMs = 120000;

// Songs in four regions: "曲目<n><season><scene>" by "歌手<n % 997>", so "曲" and "曲目" are in
// every record, "秋" in one of eight, "秋云" in one of 64, "没"/"没有" in none. Beside them one
// film for every hundred songs ("影片<n>", no "曲"): a category too large to read whole for a
// search that the short-search table finds in every song.
QString fillStatement(Engine engine, int count, bool films = false)
{
    const QString values =
        films ? QStringLiteral("'影片' || i, 'http://video.example.com/films/' || i || '.mp4', "
                               "'美国', '动作片', '4', '', null")
              : QStringLiteral("'曲目' || i || substr('春夏秋冬东南西北', i % 8 + 1, 1) || "
                               "substr('山水风云花月星河', (i / 8) % 8 + 1, 1), "
                               "'http://music.example.com/songs/' || i || '.mp3', '中国', "
                               "'歌手' || (i % 997), '3', '', i % 4");
    if (films)
        count /= 100;
    const QString columns = QStringLiteral("insert into media (名称, 地址, 国别, 说明, 类型, 内容, region) ");
    if (engine == Engine::PostgreSql)
        return columns + QStringLiteral("select %1 from generate_series(1, %2) as i").arg(values).arg(count);
    return QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ")
               .arg(count) +
           columns + QStringLiteral("select %1 from n").arg(values);
}

bool run(QSqlQuery &query, const QString &statement, QString *error)
{
    if (query.exec(statement))
        return true;
    *error = query.lastError().text() + QStringLiteral(" in ") + statement.left(120);
    return false;
}

// Fills a fresh library in one statement. On PostgreSQL the per-row trigger and the trigram
// index are set aside for the fill and rebuilt once after it, as a bulk load does.
bool fill(Engine engine, int count, QString *error)
{
    QSqlQuery query(LibraryDatabase::database());
    if (engine == Engine::Sqlite)
        return run(query, QStringLiteral("begin"), error) &&
               run(query, fillStatement(engine, count), error) &&
               run(query, fillStatement(engine, count, true), error) &&
               run(query, QStringLiteral("commit"), error) &&
               run(query, QStringLiteral("analyze"), error);
    return run(query, QStringLiteral("alter table media disable trigger media_gram_keep"), error) &&
           run(query, QStringLiteral("drop index if exists media_search"), error) &&
           run(query, fillStatement(engine, count), error) &&
           run(query, fillStatement(engine, count, true), error) &&
           run(query,
               QStringLiteral("insert into media_gram (gram, id) select piece, id from media, "
                              "media_gram_pieces(lower(名称 || E'\\n' || 国别 || E'\\n' || 地址 || "
                              "E'\\n' || 说明)) as piece on conflict do nothing"),
               error) &&
           run(query, QStringLiteral("alter table media enable trigger media_gram_keep"), error) &&
           run(query,
               QStringLiteral("create index media_search on media using gin (名称 gin_trgm_ops, "
                              "国别 gin_trgm_ops, 地址 gin_trgm_ops, 说明 gin_trgm_ops)"),
               error) &&
           run(query, QStringLiteral("vacuum analyze"), error);
}

struct Figures
{
    double median = 0;
    double slowest = 0;
};

Figures measure(const std::function<void()> &prepare, const std::function<double()> &step)
{
    QList<double> times;
    for (int i = 0; i < Runs; ++i) {
        prepare();
        times.append(step());
    }
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.last()};
}

struct Row
{
    QString step;
    double goalMs;
};

class EngineBench
{
public:
    EngineBench(const char *label, LibrarySettings settings, int size)
        : m_label(label), m_service(settings), m_model(&m_service), m_size(size)
    {
    }

    // Milliseconds from asking for a view to its first rows on the window's thread.
    double firstRows(int code, const QString &text)
    {
        QSignalSpy opened(&m_model, &LibraryModel::opened);
        QSignalSpy failed(&m_model, &LibraryModel::failed);
        QElapsedTimer timer;
        timer.start();
        m_model.open(code, text);
        while (opened.isEmpty() && failed.isEmpty())
            opened.wait(WaitMs);
        if (!failed.isEmpty())
            std::printf("%s: view failed: %s\n", m_label,
                        qPrintable(failed.first().first().value<LibraryReply>().error));
        return timer.nsecsElapsed() / 1e6;
    }

    // Milliseconds for a job on the library thread, answered here.
    double job(const LibraryService::Job &work)
    {
        std::optional<LibraryReply> reply;
        QElapsedTimer timer;
        timer.start();
        m_service.submit(&m_model, work, [&reply](const LibraryReply &answer) { reply = answer; });
        while (!reply)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!reply->ok)
            std::printf("%s: %s\n", m_label, qPrintable(reply->error));
        return timer.nsecsElapsed() / 1e6;
    }

    void step(const QString &name, Figures figures, double goalMs)
    {
        m_results.insert(name, figures);
        const bool met = goalMs <= 0 || figures.median <= goalMs;
        std::printf("%-10s %9d  %-44s median %8.1f ms  slowest %8.1f ms  %s\n", m_label, m_size,
                    qPrintable(name), figures.median, figures.slowest,
                    goalMs <= 0 ? "" : met ? "ok" : "OVER GOAL");
        std::fflush(stdout);
        m_met = m_met && met;
    }

    void runAll(const QString &folder)
    {
        const auto other = [this] { firstRows(21, QString()); };
        step(QStringLiteral("open the category: first rows"),
             measure(other, [this] { return firstRows(22, QString()); }), 50);
        step(QStringLiteral("open a region: first rows"),
             measure(other, [this] { return firstRows(220, QString()); }), 50);
        // Then a category of a few records is searched for texts found in every song or in one
        // of nine, and the films (one for every hundred songs) for a character in every song.
        const struct
        {
            const char *name;
            const char *text;
            int code;
        } searches[] = {
            {"search 1 character, in all (曲)", "曲", 22},
            {"search 1 character, in 1/8 (秋)", "秋", 22},
            {"search 1 character, in none (没)", "没", 22},
            {"search 2 characters, in all (曲目)", "曲目", 22},
            {"search 2 characters, in 1/64 (秋云)", "秋云", 22},
            {"search 2 characters, in none (没有)", "没有", 22},
            {"search 3+ characters, in all (.com/)", ".com/", 22},
            {"search 3+ characters, in some (曲目4242)", "曲目4242", 22},
            {"search 3+ characters, in none (没有的歌)", "没有的歌", 22},
            {"search 1 character, small category (曲)", "曲", 21},
            {"search 2 characters, small category (曲目)", "曲目", 21},
            {"search 3+ characters, small category (曲目1)", "曲目1", 21},
            {"search 1 character, films, 1/100 (曲)", "曲", 23},
        };
        for (const auto &search : searches) {
            const QString text = QString::fromUtf8(search.text);
            const int code = search.code;
            step(QString::fromUtf8(search.name) + QStringLiteral(": first rows"),
                 measure(other, [this, code, text] { return firstRows(code, text); }), 50);
        }
        for (const char *text : {"曲", "秋云"}) {
            const LibraryStatement statement =
                LibraryStatements::category(22, QString::fromUtf8(text), m_engine);
            step(QStringLiteral("count of a search for %1").arg(QString::fromUtf8(text)),
                 measure([] {}, [this, statement] {
                     return job([statement] {
                         LibraryReply reply;
                         reply.ok = LibraryPages::count(statement, &reply.count, &reply.error);
                         return reply;
                     });
                 }),
                 0);
        }
        const LibraryStatement category = LibraryStatements::category(22, QString(), m_engine);
        step(QStringLiteral("a page at the end of the category"),
             measure([] {}, [this, category] {
                 const qint64 nearEnd = m_size - LibraryModel::PageSize;
                 return job([category, nearEnd] {
                     LibraryReply reply;
                     reply.ok = LibraryPages::read(category, nearEnd, LibraryModel::PageSize + 1,
                                                   &reply.records, &reply.error);
                     return reply;
                 });
             }),
             50);
        int edits = 0;
        step(QStringLiteral("edit a record"),
             measure([this] { firstRows(220, QString()); }, [this, &edits] {
                 LibraryRecord shown;
                 const qint64 id = m_model.currentRecord().id;
                 job([&shown, id] {
                     LibraryReply reply;
                     bool found = false;
                     reply.ok = LibraryPages::readRecord(QStringLiteral("qrysong_cn"), id, &shown,
                                                         &found, &reply.error);
                     return reply;
                 });
                 LibraryRecord changed = shown;
                 changed.content = QStringLiteral("第%1次修改").arg(++edits);
                 std::optional<LibraryModel::Edit> edit;
                 QElapsedTimer timer;
                 timer.start();
                 m_model.postCurrent(shown, changed, &m_model,
                                     [&edit](const LibraryModel::Edit &result) { edit = result; });
                 while (!edit)
                     QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                 if (!edit->ok)
                     std::printf("%s: edit not written: %s\n", m_label, qPrintable(edit->error));
                 return timer.nsecsElapsed() / 1e6;
             }),
             30);
        const QString list = folder + QStringLiteral("/import.m3u8");
        {
            QFile file(list);
            file.open(QIODevice::WriteOnly);
            file.write("#EXTM3U\n");
            for (int i = 0; i < 10000; ++i)
                file.write(QStringLiteral("#EXTINF:-1,导入的歌%1\nhttp://import.example.com/%1.mp3\n")
                               .arg(i)
                               .toUtf8());
        }
        Figures import;
        QList<double> times;
        for (int i = 0; i < 3; ++i)
            times.append(job([list] {
                LibraryReply reply;
                reply.count = LibraryImport::importFile(list, 223, &reply.error);
                reply.ok = reply.count == 10000;
                return reply;
            }));
        std::sort(times.begin(), times.end());
        step(QStringLiteral("import 10,000 entries"), {times.at(1), times.last()}, 0);
    }

    const QMap<QString, Figures> &results() const { return m_results; }
    bool met() const { return m_met; }
    void setEngine(Engine engine) { m_engine = engine; }

private:
    const char *m_label;
    LibraryService m_service;
    LibraryModel m_model;
    int m_size;
    Engine m_engine = Engine::Sqlite;
    QMap<QString, Figures> m_results;
    bool m_met = true;
};

std::optional<LibrarySettings> freshLibrary(Engine engine, const QString &folder, int size)
{
    LibrarySettings settings;
    settings.engine = engine;
    if (engine == Engine::Sqlite) {
        settings.file = folder + QStringLiteral("/library-%1.db").arg(size);
        return settings;
    }
    PgTestServer &server = PgTestServer::instance();
    QString error;
    settings.database = server.available() ? server.createDatabase(&error) : QString();
    if (settings.database.isEmpty()) {
        std::printf("PostgreSQL not measured: %s\n", qPrintable(server.available() ? error : server.reason()));
        return std::nullopt;
    }
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    settings.user = PgTestServer::user();
    settings.password = PgTestServer::password();
    return settings;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int largest = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLower() : QString();
    const QString kept = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    QTemporaryDir folder;
    AppPaths::setProgramFolderForTesting(folder.path());
    bool met = true;
    for (const Engine engine : {Engine::Sqlite, Engine::PostgreSql}) {
        const char *label = engine == Engine::Sqlite ? "SQLite" : "PostgreSQL";
        if (!only.isEmpty() && only != QString::fromLatin1(label).toLower())
            continue;
        QMap<int, QMap<QString, Figures>> bySize;
        for (int size : {10000, 100000, 1000000}) {
            if (size > largest)
                break;
            const bool keep = engine == Engine::Sqlite && !kept.isEmpty();
            const std::optional<LibrarySettings> settings =
                freshLibrary(engine, keep ? kept : folder.path(), size);
            if (!settings)
                break;
            const bool filled = keep && QFile::exists(settings->file);
            QString error;
            QElapsedTimer filling;
            filling.start();
            if (!LibraryDatabase::open(*settings, &error) ||
                (!filled && !fill(engine, size, &error))) {
                std::printf("%s: cannot prepare %d songs: %s\n", label, size, qPrintable(error));
                met = false;
                break;
            }
            LibraryDatabase::close();
            if (filled)
                std::printf("%-10s %9d  kept from a run before\n", label, size);
            else
                std::printf("%-10s %9d  filled in %.1f s\n", label, size,
                            filling.elapsed() / 1000.0);
            EngineBench bench(label, *settings, size);
            bench.setEngine(engine);
            bench.runAll(folder.path());
            bySize.insert(size, bench.results());
            met = met && bench.met();
        }
        if (bySize.contains(100000) && bySize.contains(1000000)) {
            const QMap<QString, Figures> &small = bySize.value(100000);
            const QMap<QString, Figures> &large = bySize.value(1000000);
            for (auto step = large.cbegin(); step != large.cend(); ++step)
                std::printf("%-10s growth 100k → 1M  %-44s ×%.1f\n", label, qPrintable(step.key()),
                            step.value().median / qMax(0.05, small.value(step.key()).median));
        }
    }
    PgTestServer::shutdown();
    return met ? 0 : 1;
}
