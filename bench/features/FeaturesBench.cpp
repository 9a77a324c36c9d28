// Costs of going on where a medium was left and of lyrics that follow a song:
// - the look-up of a resume position in a full store (3,000 media), as opening a medium makes
//   it, and reading the full store's file, as start-up does on a worker;
// - the processor time of the song-text window following a song (ten position reads a second
//   and a highlight moved each second), against the same window hidden, over 10 s each.
// Run with a display (Xvfb) or QT_QPA_PLATFORM=offscreen.
#include "mediadata/ResumePositions.h"
#include "songtext/SyncedLyricsView.h"
#include "songtext/TsongtxtFrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for seconds of wall time; the processor's share of it, in per cent.
double loadWhileRunning(double seconds)
{
    const double before = processorSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(int(seconds * 1000), qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    return 100.0 * (processorSeconds() - before) / (wall.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    ResumePositions full;
    for (int i = 0; i < ResumePositions::MaxEntries; ++i)
        full.leave({QStringLiteral("/home/user/视频/剧集 %1/第 %2 集.mkv").arg(i / 20).arg(i),
                    600.0 + i, 3600});
    const QByteArray file = full.serialised();
    QElapsedTimer timer;
    timer.start();
    const ResumePositions read = ResumePositions::parse(file);
    std::printf("%-48s %8.3f ms (%lld bytes)\n", "read a store of 3,000 media",
                timer.nsecsElapsed() / 1e6, qint64(file.size()));
    const int lookUps = 100000;
    double found = 0;
    timer.restart();
    for (int i = 0; i < lookUps; ++i)
        found += read.resumeAt(QStringLiteral("/home/user/视频/剧集 %1/第 %2 集.mkv")
                                   .arg((i % 3000) / 20)
                                   .arg(i % 3000));
    std::printf("%-48s %8.3f us (found %.0f s in all)\n", "one look-up, name made included",
                timer.nsecsElapsed() / 1e3 / lookUps, found);

    // A song of 200 lines, one a second, played from its start at the real pace.
    QString lyrics;
    for (int line = 0; line < 200; ++line)
        lyrics += QStringLiteral("[%1:%2.00]第 %3 句歌词，跟着歌声走\n")
                      .arg(line / 60, 2, 10, QLatin1Char('0'))
                      .arg(line % 60, 2, 10, QLatin1Char('0'))
                      .arg(line + 1);
    QElapsedTimer song;
    song.start();
    PlaybackProbe probe{[] { return QStringLiteral("/music/song.mp3"); },
                        [&song] { return song.nsecsElapsed() / 1e9; }};
    TsongtxtFrm window;
    new SyncedLyricsView(window.RichEdit1, LrcLyrics::parse(lyrics), probe,
                         QStringLiteral("/music/song.mp3"));
    window.hide();
    const double hidden = loadWhileRunning(10);
    window.show();
    const double shown = loadWhileRunning(10);
    std::printf("%-48s %8.2f %%\n", "processor, lyrics window hidden", hidden);
    std::printf("%-48s %8.2f %%\n", "processor, lyrics window following the song", shown);
    std::printf("%-48s %8.2f %%  %s (goal 1 %%)\n", "difference", shown - hidden,
                shown - hidden <= 1.0 ? "ok" : "OVER GOAL");
    return shown - hidden <= 1.0 ? 0 : 1;
}
