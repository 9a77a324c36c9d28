// Pictures for people: a generated video with two subtitle files beside it in different
// encodings (Big5 "film.srt", CP949 "film.ko.srt"), each track shown in turn by the real
// backend and drawn side by side with the file it came from. Offscreen the picture comes through
// the software renderer, which a grab of the window can read (an OpenGL window under Xvfb
// grabs black):
//   QT_QPA_PLATFORM=offscreen build/bin/subtitle_shots docs/playback/two-subtitle-encodings.png
#include "EventWait.h"
#include "MpvBackend.h"
#include "MpvLibrary.h"
#include "WmpEngine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>

namespace {

// Writes input to the program's standard input and waits up to 60 s. A timeout or a nonzero exit
// gives false, and in that case output is left untouched.
bool run(const QString &program, const QStringList &arguments, const QByteArray &input = {},
         QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Closing the write side ends iconv's input, so it can finish.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// One SRT cue, shown from 0.2 s to 10 s, is turned from UTF-8 into the given encoding by iconv and
// written to path. Any of three failures gives false: iconv, opening the file, or a short write.
bool writeSubtitle(const QString &path, const QString &text, const QString &encoding)
{
    const QString srt = QStringLiteral("1\r\n00:00:00,200 --> 00:00:10,000\r\n%1\r\n\r\n").arg(text);
    QByteArray bytes;
    QFile file(path);
    return run(QStringLiteral("iconv"), {"-f", "UTF-8", "-t", encoding}, srt.toUtf8(), &bytes) &&
           file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // libmpv needs the C locale for numbers.
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 2) {
        std::fprintf(stderr, "usage: subtitle_shots OUTPUT.png\n");
        return 2;
    }
    QTemporaryDir folder;
    const QString video = folder.filePath(QStringLiteral("film.mp4"));
    const QString taiwanese = QStringLiteral("《瀚神出品》這是一個測試字幕。");
    const QString korean = QStringLiteral("우-우 안녕하세요. 오늘의 프로그램입니다.");
    // A 10 s test pattern at 640x360 with a tone. The subtitle files sit beside it under its name,
    // and the loop below expects the first track to show the Big5 text and the second the CP949
    // one.
    if (!run(QStringLiteral("ffmpeg"),
             {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=640x360:rate=25", "-f",
              "lavfi", "-i", "sine", "-t", "10", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a",
              "aac", video}) ||
        !writeSubtitle(folder.filePath(QStringLiteral("film.srt")), taiwanese,
                       QStringLiteral("BIG5")) ||
        !writeSubtitle(folder.filePath(QStringLiteral("film.ko.srt")), korean,
                       QStringLiteral("CP949"))) {
        std::fprintf(stderr, "could not make the media\n");
        return 1;
    }

    MpvOptions options;
    options.audioOutput = QStringLiteral("null");
    options.hardwareDecoding = false;
    // The engine takes ownership; the raw pointer is kept for the property call and the subtitle
    // reads below.
    auto *backend = new MpvBackend(options);
    QWidget host;
    host.resize(640, 360);
    WmpEngine engine(std::unique_ptr<MediaBackend>(backend), &host);
    QString error;
    if (!engine.start(&error)) {
        std::fprintf(stderr, "no engine: %s\n", qPrintable(error));
        return 1;
    }
    engine.view()->setGeometry(host.rect());
    engine.view()->show();
    host.show();
    engine.setURL(video);

    QList<QImage> shots;
    const QStringList shown{taiwanese, korean};
    // Track 0 uses the track that is already selected. Later tracks set sid to track + 1, since
    // the ids start at 1: the second track gets sid 2.
    for (qsizetype track = 0; track < shown.size(); ++track) {
        if (track > 0) {
            int64_t id = track + 1;
            backend->api().set_property_async(backend->handle(), 0, "sid", MPV_FORMAT_INT64, &id);
        }
        // Waits up to 10 s for an exact match of the shown text. On a mismatch it prints what is
        // shown instead and fails.
        if (!waitFor([&] { return backend->subtitleText() == shown.at(track); }, 10000)) {
            std::fprintf(stderr, "track %d shows \"%s\"\n", int(track + 1),
                         qPrintable(backend->subtitleText()));
            return 1;
        }
        // Paused so the grab catches a still frame; playing resumes before the next track is
        // chosen.
        engine.controls().pause();
        idle(700); // the frame with its subtitle drawn
        shots << host.grab().toImage();
        engine.controls().play();
    }

    const QStringList captions{QStringLiteral("字幕 1：film.srt（Big5）"),
                               QStringLiteral("字幕 2：film.ko.srt（CP949）")};
    // Each shot takes 640 px plus a 20 px gap, after a 20 px margin: two shots give 1,340 px. The
    // 420 px height leaves room under the 360 px pictures for captions drawn at 405.
    QImage sheet(shots.size() * 660 + 20, 420, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    for (int i = 0; i < shots.size(); ++i) {
        painter.drawImage(20 + i * 660, 20, shots.at(i).scaled(640, 360));
        painter.drawText(20 + i * 660, 405, captions.at(i));
    }
    painter.end();
    // The exit code is 0 only if the sheet was saved to the given path.
    return sheet.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
