// A 47 MB settings file: the reads the main window makes when it starts and the one save it
// makes when it ends. Goal: each within 0.5 s.

#include "Gb18030.h"
#include "IniFile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

constexpr double GoalSeconds = 0.5;

double cpuSeconds()
{
    timespec now = {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

double cpuMark = 0;

// Wall time against the goal, and the CPU time of this process beside it: on a machine shared
// with other work the wall time includes the time spent waiting for a core.
bool report(const char *name, qint64 nanoseconds)
{
    const double seconds = nanoseconds / 1e9;
    const double cpu = cpuSeconds() - cpuMark;
    std::printf("%-48s %8.3f s (CPU %.3f s)  %s\n", name, seconds, cpu,
                seconds <= GoalSeconds ? "ok" : "OVER GOAL");
    return seconds <= GoalSeconds;
}

const char *const Section = "bgImage";
const char *const Keys[] = {"bgFile", "SkinFile", "Stretch", "AutoPlay", "OrderPlay",
                            "LoopPlay", "AutoTip", "SeacthLevel", "SkinMode"};

} // namespace

int main()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plyset.ini"));
    {
        // Other programs' sections first, Chinese text in them; the player's section last, so
        // every look-up walks the whole file.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block;
        for (int section = 0; file.size() + block.size() < 47 * 1024 * 1024; ++section) {
            block += "[Other" + QByteArray::number(section) + "]\r\n";
            for (int key = 0; key < 100; ++key)
                block += "key" + QByteArray::number(key) + "=" +
                         Gb18030::encode(QStringLiteral("/媒体/文件夹%1/歌曲%2.mp3").arg(section).arg(key)) +
                         "\r\n";
            if (block.size() > 1024 * 1024) {
                file.write(block);
                block.clear();
            }
        }
        file.write(block);
        file.write("[bgImage]\r\nbgFile=/home/user/bg.jpg\r\nSkinMode=1\r\n[OnlineTip]\r\nContent=tip\r\n");
        std::printf("settings file: %.1f MB\n", file.size() / 1048576.0);
        // As at a start: the file was written when the player last ended, not a moment ago.
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }

    bool met = true;
    IniFile ini(path);
    QElapsedTimer timer;
    cpuMark = cpuSeconds();
    timer.start();
    int found = 0;
    for (const char *key : Keys)
        found += ini.readString(Section, key, QString()).isEmpty() ? 0 : 1;
    found += ini.readString(QStringLiteral("OnlineTip"), QStringLiteral("Content"), QString()).isEmpty() ? 0 : 1;
    met &= report("start: 10 keys read (first read parses the file)", timer.nsecsElapsed());

    QList<IniFile::Entry> entries;
    for (const char *key : Keys)
        entries.append({Section, key, QStringLiteral("1")});
    cpuMark = cpuSeconds();
    timer.restart();
    const bool written = ini.write(entries);
    met &= report("end: 9 keys written in one locked pass", timer.nsecsElapsed());

    cpuMark = cpuSeconds();
    timer.restart();
    for (const char *key : Keys)
        found += ini.readString(Section, key, QString()).isEmpty() ? 0 : 1;
    met &= report("9 keys read again after the save", timer.nsecsElapsed());
    std::printf("(%d values found, save %s)\n", found, written ? "written" : "FAILED");
    return met && written ? 0 : 1;
}
