// The media search against find(1) on the same tree in the same run: 100,000 files in 5,000
// folders, 2,000 of them MP3 files named in mixed case. The goal: the search takes at most
// 0.8 times find's time. Both run warm (the tree is read once before timing), alternately,
// and the medians are compared.
//
//   search_bench [tree folder] [rounds]
// Without a folder the tree is made in a temporary folder and removed afterwards.

#include "search/FileSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int TopFolders = 50;
constexpr int SubfoldersEach = 99; // 50 + 50 * 99 = 5,000 folders
constexpr int FilesPerFolder = 20; // 100,000 files
constexpr int MatchEvery = 50;     // 2,000 matches

int makeTree(const QString &root)
{
    const char *const extensions[] = {".txt", ".jpg", ".wma", ".ogg", ".doc"};
    const char *const matchCases[] = {".mp3", ".MP3", ".Mp3", ".mP3"};
    int file = 0, matches = 0;
    auto fill = [&](const QString &folder) {
        QDir().mkpath(folder);
        for (int i = 0; i < FilesPerFolder; ++i, ++file) {
            const bool match = file % MatchEvery == 0;
            const QString name =
                QStringLiteral("%1/Track %2%3")
                    .arg(folder)
                    .arg(file)
                    .arg(QLatin1String(match ? matchCases[matches % 4] : extensions[file % 5]));
            matches += match;
            QFile out(name);
            out.open(QIODevice::WriteOnly);
        }
    };
    for (int top = 0; top < TopFolders; ++top) {
        const QString topFolder = QStringLiteral("%1/Artist %2").arg(root).arg(top);
        fill(topFolder);
        for (int sub = 0; sub < SubfoldersEach; ++sub)
            fill(QStringLiteral("%1/Album %2").arg(topFolder).arg(sub));
    }
    return matches;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// find's own time, started and waited for as a command the user would type.
double timeFind(const QString &root, int *count)
{
    QElapsedTimer clock;
    clock.start();
    QProcess find;
    find.start(QStringLiteral("find"), {root, QStringLiteral("-iname"), QStringLiteral("*.mp3")});
    find.waitForFinished(-1);
    const double seconds = clock.nsecsElapsed() / 1e9;
    *count = int(find.readAllStandardOutput().count('\n'));
    return seconds;
}

// The walk as the search runs it: on a thread of its own, with the wait window's progress
// record, depth 50 ("countless").
double timeSearch(const QString &root, int *count)
{
    QElapsedTimer clock;
    clock.start();
    QStringList result;
    SearchProgress progress;
    MediaSearch search;
    search.SearchLevel = 50;
    search.SearchBaseDepth = MediaSearch::CountSeparators(root);
    search.progress = &progress;
    QThread *walker = QThread::create([&] { search.SearchFiles(root, "*.mp3", result, false); });
    walker->start();
    walker->wait();
    delete walker;
    const double seconds = clock.nsecsElapsed() / 1e9;
    *count = int(result.size());
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir scratch;
    QString root = args.size() > 1 ? args[1] : scratch.path() + QStringLiteral("/tree");
    const int rounds = args.size() > 2 ? std::max(1, args[2].toInt()) : 9;

    if (!QFileInfo::exists(root + QStringLiteral("/Artist 0"))) {
        QElapsedTimer clock;
        clock.start();
        const int matches = makeTree(root);
        std::printf("tree: %d folders, %d files, %d matches, made in %.1f s\n",
                    TopFolders * (1 + SubfoldersEach),
                    TopFolders * (1 + SubfoldersEach) * FilesPerFolder, matches,
                    clock.nsecsElapsed() / 1e9);
    }

    int findCount = 0, searchCount = 0;
    timeFind(root, &findCount); // warm the caches for both
    timeSearch(root, &searchCount);
    std::vector<double> findTimes, searchTimes;
    for (int round = 0; round < rounds; ++round) {
        findTimes.push_back(timeFind(root, &findCount));
        searchTimes.push_back(timeSearch(root, &searchCount));
    }
    const double findMedian = median(findTimes), searchMedian = median(searchTimes);
    const double ratio = searchMedian / findMedian;
    std::printf("find -iname '*.mp3'   %8.4f s median of %d  (%d found)\n", findMedian, rounds,
                findCount);
    std::printf("search *.mp3          %8.4f s median of %d  (%d found)\n", searchMedian, rounds,
                searchCount);
    std::printf("search / find         %8.2f   goal <= 0.80  %s\n", ratio,
                ratio <= 0.8 ? "ok" : "OVER GOAL");
    if (findCount != searchCount)
        std::printf("the two found different numbers of files\n");
    return (ratio <= 0.8 && findCount == searchCount) ? 0 : 1;
}
