// Memory a list file takes to load: a child process loads it and reports nothing else, the
// parent reads the child's peak resident size. Goal: at most twice the file's size. A list
// above the limit is refused at once.

#include "Gb18030.h"
#include "mediadata/ListFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Peak resident size, in bytes, of a child that runs work and exits.
long long childPeak(void (*work)(const QString &), const QString &path)
{
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        work(path);
        std::_Exit(0);
    }
    int status = 0;
    rusage usage = {};
    ::wait4(child, &status, 0, &usage);
    return (long long)usage.ru_maxrss * 1024;
}

void nothing(const QString &) {}

void load(const QString &path)
{
    // What the play list keeps: the entries in their store, made straight from the file.
    EntryStore entries;
    QString error;
    QElapsedTimer timer;
    timer.start();
    if (!ListFile::load(path, &entries, &error)) {
        std::printf("  load failed: %s\n", qPrintable(error));
        return;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    // What the entries themselves hold, as against the peak the load reached.
    long long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    std::printf("  %lld entries loaded in %.2f s; the store holds %.0f MB; resident after the "
                "load %.0f MB\n",
                (long long)entries.size(), seconds, entries.heldBytes() / 1048576.0,
                resident * double(::sysconf(_SC_PAGESIZE)) / 1048576.0);
    std::fflush(stdout);
}

QString writeList(const QTemporaryDir &folder, const char *name, qint64 size, bool chinese)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    QByteArray block;
    for (int i = 0; file.size() < size; ++i) {
        const QString entry =
            chinese ? QStringLiteral("/home/用户/音乐/歌手%1/专辑%2/第%3首 - 一首很好听的歌.mp3")
                          .arg(i % 500).arg(i % 37).arg(i)
                    : QStringLiteral("/home/user/Music/Artist %1/Album %2/%3 - A Good Song.mp3")
                          .arg(i % 500).arg(i % 37).arg(i);
        block += Gb18030::encode(entry) + "\r\n";
        if (block.size() > 1024 * 1024) {
            file.write(block);
            block.clear();
        }
    }
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    const qint64 size = (argc > 1 ? std::atoll(argv[1]) : 200) * 1024 * 1024;
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/listbench-XXXXXX"));
    const long long base = childPeak(nothing, QString());
    bool met = true;
    for (const bool chinese : {true, false}) {
        const QString path = writeList(folder, chinese ? "chinese.mls" : "latin.mls", size, chinese);
        const qint64 fileSize = QFileInfo(path).size();
        std::printf("%s list, %.0f MB:\n", chinese ? "Chinese-path" : "ASCII-path", fileSize / 1048576.0);
        const long long peak = childPeak(load, path) - base;
        const double ratio = double(peak) / double(fileSize);
        std::printf("  peak memory for the load %.0f MB = %.2f x the file  %s\n", peak / 1048576.0,
                    ratio, ratio <= 2.0 ? "ok" : "OVER GOAL");
        met &= ratio <= 2.0;
        QFile::remove(path);
    }

    const QString big = folder.filePath(QStringLiteral("big.mls"));
    QFile file(big);
    file.open(QIODevice::WriteOnly);
    file.resize(qint64(1024) * 1024 * 1024); // sparse
    file.close();
    EntryStore entries;
    QString error;
    QElapsedTimer timer;
    timer.start();
    const bool loaded = ListFile::load(big, &entries, &error);
    std::printf("1 GB list: %s in %.3f s: %s\n", loaded ? "LOADED" : "refused",
                timer.nsecsElapsed() / 1e9, qPrintable(error));
    return met && !loaded ? 0 : 1;
}
