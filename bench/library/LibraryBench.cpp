// Times the network media library with 100,000 records in one category, on a SQLite file and
// on a throw-away PostgreSQL server (started here on 127.0.0.1 when the server programs are
// installed): showing the category in the grid (≤ 100 ms), searching it (≤ 50 ms) and
// scrolling the grid to its last record (≤ 100 ms). Each step runs several times; the median
// is compared with its goal, the slowest is shown beside it.
// Run with QT_QPA_PLATFORM=offscreen or under Xvfb.
#include "PgTestServer.h"

#include "AppPaths.h"
#include "mediadata/LibraryCategories.h"
#include "mediadata/LibraryDatabase.h"
#include "mediadata/LibraryModel.h"
#include "mediadata/LibraryStatements.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using Engine = LibrarySettings::Engine;
const int RecordCount = 100000;
const int Runs = 7;

bool fill(QString *error)
{
    // One statement on both engines, so filling takes a moment instead of 100,000 round
    // trips: songs spread over the four regions, with names and singers that repeat.
    QSqlQuery query(LibraryDatabase::database());
    const bool ok = query.exec(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                       "insert into media (名称, 地址, 国别, 说明, 类型, 内容, region) "
                       "select '曲目' || i, 'http://music.example.com/songs/' || i || '.mp3', "
                       "'中国', '歌手' || (i % 997), '3', '', i % 4 from n")
            .arg(RecordCount));
    if (!ok)
        *error = query.lastError().text();
    if (ok && LibraryDatabase::engine() == Engine::PostgreSql)
        QSqlQuery(LibraryDatabase::database()).exec(QStringLiteral("vacuum analyze media"));
    return ok;
}

void settle(QWidget *view)
{
    QCoreApplication::processEvents();
    view->repaint();
    QCoreApplication::processEvents();
}

struct Figures
{
    double median;
    double slowest;
};

Figures measure(const std::function<void()> &prepare, const std::function<void()> &step)
{
    QList<double> times;
    for (int run = 0; run < Runs; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        step();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.last()};
}

bool report(const char *engine, const char *name, Figures figures, double goalMs)
{
    const bool met = figures.median <= goalMs;
    std::printf("%-11s %-40s median %7.1f ms  slowest %7.1f ms  goal %4.0f ms  %s\n", engine, name,
                figures.median, figures.slowest, goalMs, met ? "ok" : "OVER GOAL");
    std::fflush(stdout);
    return met;
}

bool benchEngine(const char *label, const LibrarySettings &settings)
{
    QString error;
    if (!LibraryDatabase::open(settings, &error) || !fill(&error)) {
        std::printf("%-11s cannot prepare the library: %s\n", label, qPrintable(error));
        return false;
    }
    const Engine engine = settings.engine;
    LibraryModel model;
    QTableView grid;
    grid.setModel(&model);
    grid.setSelectionModel(model.selection());
    grid.horizontalHeader()->hide();
    grid.verticalHeader()->hide();
    grid.verticalHeader()->setDefaultSectionSize(18);
    grid.setColumnWidth(0, 145);
    grid.setColumnWidth(1, 85);
    grid.resize(260, 225);
    grid.show();
    settle(&grid);

    auto show = [&](int code, const QString &text) {
        if (!model.run(LibraryStatements::category(code, text, engine),
                       LibraryCategories::tableFor(code), &error))
            std::printf("%-11s statement failed: %s\n", label, qPrintable(error));
        settle(&grid);
    };
    auto showOther = [&] { show(21, QString()); };

    bool met = true;
    met &= report(label, "show the category of 100,000 songs", measure(showOther, [&] { show(22, {}); }), 100);
    met &= report(label, "show a region of 25,000 songs", measure(showOther, [&] { show(220, {}); }), 100);
    met &= report(label, "search 100,000 songs (11 found)",
                  measure(showOther, [&] { show(22, QStringLiteral("曲目4242")); }), 50);
    met &= report(label, "search 100,000 songs (none found)",
                  measure(showOther, [&] { show(22, QStringLiteral("没有")); }), 50);
    met &= report(label, "search 100,000 songs for one character (all found)",
                  measure(showOther, [&] { show(22, QStringLiteral("曲")); }), 50);
    met &= report(label, "search 100,000 songs (100 found)",
                  measure(showOther, [&] { show(22, QStringLiteral("歌手99%4")); }), 50);
    met &= report(label, "scroll to the end of 100,000 songs",
                  measure([&] { show(22, {}); },
                          [&] {
                              grid.scrollToBottom();
                              settle(&grid);
                          }),
                  100);
    std::printf("%-11s last row shown: %s\n", label,
                qPrintable(model.record(model.recordCount() - 1).name));
    LibraryDatabase::close();
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    AppPaths::setProgramFolderForTesting(folder.path());

    LibrarySettings sqlite;
    sqlite.file = folder.filePath(QStringLiteral("data/mydb"));
    bool met = benchEngine("SQLite", sqlite);

    PgTestServer &server = PgTestServer::instance();
    QString error;
    const QString database = server.available() ? server.createDatabase(&error) : QString();
    if (database.isEmpty()) {
        std::printf("PostgreSQL  not measured: %s\n",
                    qPrintable(server.available() ? error : server.reason()));
    } else {
        LibrarySettings postgres;
        postgres.engine = Engine::PostgreSql;
        postgres.host = QStringLiteral("127.0.0.1");
        postgres.port = server.port();
        postgres.database = database;
        postgres.user = PgTestServer::user();
        postgres.password = PgTestServer::password();
        met &= benchEngine("PostgreSQL", postgres);
    }
    PgTestServer::shutdown();
    return met ? 0 : 1;
}
