// How long a film's sound or caption track takes to switch, through the real backend on local
// files (goal: at most 0.2 s to the new sound or caption).
// A generated 24 fps film of 60 s with two sound tracks and two caption tracks whose lines follow
// each other every 2 s, as MKV and as MP4 (mov_text). From 20 s on, the sound and then the
// captions are switched back and forth, a little over half a second apart so each switch meets
// the picture at another moment. A sound switch counts until the new track's sound reaches the
// sound filters (its tone, 440 or 880 Hz, told by the zero crossings of a meter filter added for
// the bench; the sound device's own delay comes on top); a caption switch until the caption text
// of the moment is the other language's, which libmpv changes with the next picture it shows.
//   build/bin/track_switch_bench [switches per kind, 9 by default, at most 30: the film's length]
#include "EventWait.h"
#include "MpvBackend.h"

#include <mpv/client.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>

namespace {

bool ffmpeg(const QString &folder, const QString &arguments)
{
    QProcess run;
    run.setWorkingDirectory(folder);
    run.start(QStringLiteral("ffmpeg"),
              QStringList{"-v", "error", "-y"} + arguments.split(QLatin1Char(' ')));
    return run.waitForFinished(300000) && run.exitCode() == 0;
}

QString srtTime(int milliseconds)
{
    return QStringLiteral("%1:%2:%3,%4")
        .arg(milliseconds / 3600000, 2, 10, QLatin1Char('0'))
        .arg(milliseconds / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(milliseconds / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(milliseconds % 1000, 3, 10, QLatin1Char('0'));
}

void writeCaptions(const QString &path, const QString &word)
{
    QByteArray text;
    for (int line = 0; line < 30; ++line)
        text += QStringLiteral("%1\n%2 --> %3\n%4 %1\n\n")
                    .arg(line + 1)
                    .arg(srtTime(line * 2000), srtTime(line * 2000 + 2000), word)
                    .toUtf8();
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

bool makeFilms(const QString &folder)
{
    writeCaptions(folder + QStringLiteral("/zh.srt"), QStringLiteral("中文"));
    writeCaptions(folder + QStringLiteral("/en.srt"), QStringLiteral("English"));
    return ffmpeg(folder, "-f lavfi -i testsrc=size=640x360:rate=24:duration=60 "
                          "-f lavfi -i sine=frequency=440:duration=60 "
                          "-f lavfi -i sine=frequency=880:duration=60 -i zh.srt -i en.srt "
                          "-map 0 -map 1 -map 2 -map 3 -map 4 -c:v mpeg4 -q:v 5 -c:a aac -ac 2 "
                          "-c:s srt -metadata:s:s:0 language=chi -metadata:s:s:1 language=eng "
                          "film.mkv") &&
           ffmpeg(folder, "-i film.mkv -map 0 -c:v copy -c:a copy -c:s mov_text film.mp4");
}

// Counts each block of sound passing the filters; read by the bench alone, on the side.
const char *const Meter = "@meter:lavfi=[astats=metadata=1:reset=1]";

// Which sound track is heard: 1 for the 440 Hz tone, 2 for the 880 Hz one, 0 while unclear
// (a block with both, or none yet). A sine crosses zero twice a period: 880 or 1,760 times a
// second, at 44.1 kHz a rate of about 0.02 or 0.04 per sample.
int trackHeard(mpv_handle *mpv)
{
    // The whole list is read: asking libmpv for one key of it crashes libmpv 0.35.
    mpv_node figures{};
    if (mpv_get_property(mpv, "af-metadata/meter", MPV_FORMAT_NODE, &figures) < 0)
        return 0;
    double rate = 0;
    if (figures.format == MPV_FORMAT_NODE_MAP)
        for (int i = 0; i < figures.u.list->num; ++i)
            if (qstrcmp(figures.u.list->keys[i], "lavfi.astats.1.Zero_crossings_rate") == 0 &&
                figures.u.list->values[i].format == MPV_FORMAT_STRING)
                rate = QByteArray(figures.u.list->values[i].u.string).toDouble();
    mpv_free_node_contents(&figures);
    if (rate > 0.015 && rate < 0.025)
        return 1;
    if (rate > 0.035 && rate < 0.045)
        return 2;
    return 0;
}

struct Times
{
    QList<double> milliseconds;
    int missed = 0;

    void print(const char *what, const QString &film) const
    {
        QList<double> sorted = milliseconds;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted.isEmpty() ? 0 : sorted.at(sorted.size() / 2);
        const double worst = sorted.isEmpty() ? 0 : sorted.last();
        std::printf("%-8s %-14s median %6.1f ms  worst %6.1f ms  (%lld switches, %d missed)\n",
                    qPrintable(film), what, median, worst, qint64(sorted.size()), missed);
    }
};

// Switches the track of one kind back and forth; each switch is timed until arrived() holds.
Times switchTimes(MpvBackend &backend, MediaTrack::Kind kind, int switches,
                  const std::function<bool(int id)> &arrived)
{
    Times times;
    int id = 2;
    for (int i = 0; i < switches; ++i) {
        QElapsedTimer clock;
        clock.start();
        backend.selectTrack(kind, id);
        if (waitFor([&] { return arrived(id); }, 3000))
            times.milliseconds.append(clock.nsecsElapsed() / 1e6);
        else
            ++times.missed;
        id = 3 - id;
        idle(530);
    }
    return times;
}

bool benchFilm(const QString &path, int switches)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    MpvOptions options;
    options.videoOutput = QStringLiteral("null");
    options.audioOutput = QStringLiteral("null");
    options.hardwareDecoding = false;
    MpvBackend backend(options);
    QString error;
    if (!backend.start(&error) || mpv_set_property_string(backend.handle(), "af", Meter) < 0 ||
        !backend.load(path, false) ||
        !waitFor([&] { return backend.state() == MediaBackend::State::Playing; }, 10000)) {
        std::fprintf(stderr, "%s does not play: %s\n", qPrintable(name), qPrintable(error));
        return false;
    }
    backend.seek(20);
    if (!waitFor([&] { return backend.position() >= 20.5; }, 5000)) {
        std::fprintf(stderr, "%s does not play on after a seek\n", qPrintable(name));
        return false;
    }
    switchTimes(backend, MediaTrack::Kind::Audio, switches, [&](int id) {
        return trackHeard(backend.handle()) == id;
    }).print("sound track", name);
    switchTimes(backend, MediaTrack::Kind::Subtitle, switches, [&](int id) {
        return backend.subtitleText().startsWith(id == 1 ? QStringLiteral("中文")
                                                         : QStringLiteral("English"));
    }).print("caption track", name);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // libmpv requires the C locale for numbers.
    std::setlocale(LC_NUMERIC, "C");
    const int switches = argc > 1 ? std::clamp(atoi(argv[1]), 1, 30) : 9;
    QTemporaryDir folder;
    if (!makeFilms(folder.path())) {
        std::fprintf(stderr, "ffmpeg could not make the films\n");
        return 1;
    }
    bool played = true;
    for (const char *film : {"film.mkv", "film.mp4"})
        played = benchFilm(folder.filePath(QLatin1String(film)), switches) && played;
    return played ? 0 : 1;
}
