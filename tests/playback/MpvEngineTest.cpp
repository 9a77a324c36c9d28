// The engines over the real libmpv backend, on generated media, without picture or sound
// devices: real lengths, positions, ends, failures and captions in each engine's own units.
#include "LocalPath.h"
#include "MciEngine.h"
#include "MpvBackend.h"
#include "MpvLibrary.h"
#include "RealEngine.h"
#include "TestHttpServer.h"
#include "TempFolder.h"
#include "TestMedia.h"
#include "WmpEngine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <clocale>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Null picture and sound outputs and no hardware decoding let the engines run on machines without
// picture or sound devices.
std::unique_ptr<MediaBackend> silentBackend()
{
    MpvOptions options;
    options.videoOutput = QStringLiteral("null");
    options.audioOutput = QStringLiteral("null");
    options.hardwareDecoding = false;
    return std::make_unique<MpvBackend>(options);
}

// A backend that draws its picture (through the software renderer offscreen), without sound.
std::unique_ptr<MediaBackend> drawingBackend()
{
    // Unlike silentBackend, this one leaves the picture output at its default, so the view has
    // something to draw.
    MpvOptions options;
    options.audioOutput = QStringLiteral("null");
    options.hardwareDecoding = false;
    return std::make_unique<MpvBackend>(options);
}

// How many sample points of the engine's picture window are lit.
int litPoints(PlaybackEngine &engine)
{
    // Samples every eighth pixel across and down and counts those whose gray level is above 60. A
    // 320x240 window has 40x30 = 1200 sample points, so the tests' "more than 100" asks for
    // somewhat over a twelfth of them to be lit.
    const QImage shot = engine.view()->grab().toImage();
    int lit = 0;
    for (int y = 0; y < shot.height(); y += 8)
        for (int x = 0; x < shot.width(); x += 8)
            lit += qGray(shot.pixel(x, y)) > 60;
    return lit;
}

// Every property set and command the backend hands to libmpv, in order, as "name=value" and
// "command arguments"; only the asynchronous entries are watched, so a request made with a
// call that waits for the player never shows here.
struct WatchedCalls
{
    // real is the unwatched function table, set by library(). calls keeps growing across uses
    // until a test clears it.
    static inline const MpvLibrary *real = nullptr;
    static inline QStringList calls;

    // Records the property as name=value. A flag reads yes or no, a double has three decimals (1.5
    // gives 1.500), and a string is taken as UTF-8. Any other format records nothing after the
    // '='. The call then goes on unchanged to the real library.
    static int setProperty(mpv_handle *mpv, uint64_t reply, const char *name, mpv_format format,
                           void *data)
    {
        QString value;
        if (format == MPV_FORMAT_FLAG)
            value = *static_cast<int *>(data) ? QStringLiteral("yes") : QStringLiteral("no");
        else if (format == MPV_FORMAT_DOUBLE)
            value = QString::number(*static_cast<double *>(data), 'f', 3);
        else if (format == MPV_FORMAT_STRING)
            value = QString::fromUtf8(*static_cast<char **>(data));
        calls << QString::fromUtf8(name) + QLatin1Char('=') + value;
        return real->set_property_async(mpv, reply, name, format, data);
    }

    // The argument array ends at a null pointer. The words are joined with single spaces, so
    // "loadfile <path> replace" is what the test compares.
    static int command(mpv_handle *mpv, uint64_t reply, const char **arguments)
    {
        QStringList words;
        for (const char **word = arguments; *word; ++word)
            words << QString::fromUtf8(*word);
        calls << words.join(QLatin1Char(' '));
        return real->command_async(mpv, reply, arguments);
    }

    // Returns a copy of the real table with only the two asynchronous entries replaced, so every
    // other call goes straight to libmpv. The backend is given a pointer to this copy, so the copy
    // must outlive the backend.
    static MpvLibrary library()
    {
        real = MpvLibrary::get(nullptr);
        MpvLibrary watched = *real;
        watched.set_property_async = &setProperty;
        watched.command_async = &command;
        return watched;
    }
};

// A SAMI file with one caption from 0.5 s to 1.5 s, or one per language when several classes
// are given: declared in that order, their captions written in the reverse one.
QString samiText(const QStringList &classes, const QStringList &captions)
{
    // Each class gets a style declaration in the given order, and the paragraphs are written from
    // the last class to the first. Classes {KRCC, ZHCC} declare KRCC first but write the ZHCC
    // paragraph first, in both the shown and the cleared moment.
    QString styles;
    for (const QString &name : classes)
        styles += QStringLiteral(".%1 {Name:%1; lang:%1; SAMIType:CC;}\r\n").arg(name);
    QString shown;
    QString cleared;
    for (qsizetype i = classes.size() - 1; i >= 0; --i) {
        shown += QStringLiteral("<P Class=%1>%2</P>").arg(classes.at(i), captions.at(i));
        cleared += QStringLiteral("<P Class=%1>&nbsp;</P>").arg(classes.at(i));
    }
    // The captions appear at 500 ms and are replaced by blank paragraphs at 1500 ms, which is the
    // window that wmpShowsTheSamiCaptionAtItsTime checks the position against.
    return QStringLiteral("<SAMI>\r\n<HEAD><STYLE TYPE=\"text/css\"><!--\r\n") + styles +
           QStringLiteral("--></STYLE></HEAD>\r\n<BODY>\r\n<SYNC Start=500>") + shown +
           QStringLiteral("\r\n<SYNC Start=1500>") + cleared +
           QStringLiteral("\r\n</BODY>\r\n</SAMI>\r\n");
}

// The text in a legacy encoding, by the system's iconv.
QByteArray iconvFromUtf8(const QString &text, const QString &encoding)
{
    // The text is piped through iconv. A failure, a non-zero exit or more than ten seconds gives
    // an empty array, and the callers reject that with QVERIFY(!contents.isEmpty()).
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                          QStringLiteral("-t"), encoding});
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    if (!iconv.waitForFinished(10000) || iconv.exitCode() != 0)
        return QByteArray();
    return iconv.readAllStandardOutput();
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A copy of the file under a GBK name ("曲" and the suffix) in folder; the copy's name as text.
QString copyUnderGbkName(const QString &source, const TempFolder &folder, const char *suffix)
{
    // The name is built as bytes, the folder's own bytes followed by the GBK bytes from the
    // comment above, and opened with POSIX open, so the name reaches the file system exactly as
    // those bytes, not as text.
    const QByteArray name = LocalPath::toBytes(folder.path()) + "/\xC7\xFA" + suffix;
    const QByteArray contents = contentsOf(source);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return QString();
    const bool written =
        ::write(fd, contents.constData(), size_t(contents.size())) == contents.size();
    ::close(fd);
    // An empty text means the copy failed, was short, or its source was empty. Otherwise the bytes
    // are turned into the text form that LocalPath::holdsRawBytes recognises in
    // namesThatAreNotUtf8Play.
    return written && !contents.isEmpty() ? LocalPath::fromBytes(name) : QString();
}

// Plays the video (with the SAMI file, when one is named) and waits for the subtitle shown.
void showsSubtitle(const QString &video, const QString &sami, const QString &shown)
{
    // A QVERIFY or QTRY failure here ends only this helper, but the failure is still recorded for
    // the running test.
    QWidget host;
    WmpEngine engine(silentBackend(), &host);
    QVERIFY(engine.start(nullptr));
    engine.setURL(video);
    if (!sami.isEmpty())
        engine.closedCaption().setSAMIFileName(sami);
    QTRY_COMPARE_WITH_TIMEOUT(engine.backend().subtitleText(), shown, 5000);
}

} // namespace

class MpvEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // libmpv expects the C numeric locale; any other decimal separator would change how
        // numbers reach it.
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY2(TestMedia::get().ready(), qPrintable(TestMedia::get().error()));
    }

    // The two-second mp3 must report its length within 0.15 s and show it as 0:02. A picture width
    // of 0 confirms an audio-only medium. The last state the spy saw must equal the final play
    // state reached at the end.
    void wmpPlaysAnMp3ToItsEnd()
    {
        QWidget host;
        WmpEngine engine(silentBackend(), &host);
        QVERIFY(engine.start(nullptr));
        QSignalSpy states(&engine, &WmpEngine::PlayStateChange);
        QVERIFY(engine.setURL(TestMedia::get().mp3()));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), 3, 5000);
        QCOMPARE(engine.status(), QStringLiteral("正在播放"));
        QCOMPARE(engine.openState(), 13);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine.currentMedia().duration() - 2.0) < 0.15, 3000);
        QCOMPARE(engine.currentMedia().durationString(), QStringLiteral("0:02"));
        QCOMPARE(engine.currentMedia().imageSourceWidth(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(engine.controls().currentPosition() > 0.3, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), 1, 5000);
        QCOMPARE(engine.openState(), 13);
        QCOMPARE(states.last().first().toInt(), 1);
        QCOMPARE(engine.status(), QStringLiteral("已停止"));
    }

    void wmpSeeksAndPauses()
    {
        QWidget host;
        WmpEngine engine(silentBackend(), &host);
        QVERIFY(engine.start(nullptr));
        engine.setURL(TestMedia::get().mp4());
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), 3, 5000);
        engine.controls().pause();
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), 2, 3000);
        QCOMPARE(engine.status(), QStringLiteral("已暂停"));
        // The seek is made while paused. The position text truncates 1.5 s to 0:01, and the
        // picture size only comes once a frame is decoded, hence the wait.
        engine.controls().setCurrentPosition(1.5);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine.controls().currentPosition() - 1.5) < 0.1, 3000);
        QCOMPARE(engine.controls().currentPositionString(), QStringLiteral("0:01"));
        QTRY_COMPARE_WITH_TIMEOUT(engine.currentMedia().imageSourceWidth(), 320, 3000);
        QCOMPARE(engine.currentMedia().imageSourceHeight(), 240);
        engine.controls().stop();
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), 1, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(engine.controls().currentPosition() < 0.1, 3000);
        engine.controls().play();
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), 3, 3000);
    }

    void wmpAtDoubleRateRunsAheadOfTheClock()
    {
        QWidget host;
        WmpEngine engine(silentBackend(), &host);
        QVERIFY(engine.start(nullptr));
        // The rate is set before the medium, so it holds from the first moment the medium plays.
        engine.settings().setRate(2.0);
        QCOMPARE(engine.settings().rate(), 2.0);
        engine.setURL(TestMedia::get().mp3());
        // Read from the backend: the engine's own position goes back to the start once the
        // two seconds have played out, which a slow machine may reach within the wait.
        QTRY_VERIFY_WITH_TIMEOUT(engine.backend().position() > 0.2, 5000);
        const double from = engine.backend().position();
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(500);
        const double moved = engine.backend().position() - from;
        // At rate 2.0, 500 ms of wall clock should move about 1.0 s of medium. The bound of 1.4
        // times the elapsed time leaves room for timing noise while still exceeding normal speed.
        // For example, 520 ms elapsed needs more than 0.728 s of movement.
        QVERIFY2(moved > 1.4 * clock.elapsed() / 1000.0, qPrintable(QString::number(moved)));
    }

    void wmpPlayCountOfTwoPlaysTwice()
    {
        QWidget host;
        WmpEngine engine(silentBackend(), &host);
        QVERIFY(engine.start(nullptr));
        engine.settings().setPlayCount(2);
        int rewinds = 0;
        double last = 0;
        // A rewind is counted whenever the position falls more than 0.3 s below the last reading,
        // so ordinary jitter does not count. Exactly one rewind means the short file played twice.
        connect(&engine.backend(), &MediaBackend::positionChanged, this, [&](double seconds) {
            if (seconds + 0.3 < last)
                ++rewinds;
            last = seconds;
        });
        engine.setURL(TestMedia::get().shortMp3());
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), 3, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), 1, 6000);
        QCOMPARE(rewinds, 1);
    }

    void wmpCannotOpenABrokenFile()
    {
        QWidget host;
        WmpEngine engine(silentBackend(), &host);
        QVERIFY(engine.start(nullptr));
        QSignalSpy states(&engine, &WmpEngine::PlayStateChange);
        // setURL still returns true for a broken file; the failure only shows later, through the
        // play state and open state.
        QVERIFY(engine.setURL(TestMedia::get().broken()));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), 10, 5000);
        QCOMPARE(engine.openState(), 6);
        QCOMPARE(states.last().first().toInt(), 10);
    }

    // A slow network open must never hold the window: every request goes to libmpv without
    // waiting for the player, and in the order it was made.
    void requestsReachTheLibraryInOrderWithoutWaiting()
    {
        // watched is declared before the backend, so it is destroyed after it and stays valid for
        // every call the backend makes through options.library.
        const MpvLibrary watched = WatchedCalls::library();
        MpvOptions options;
        options.videoOutput = QStringLiteral("null");
        options.audioOutput = QStringLiteral("null");
        options.hardwareDecoding = false;
        options.library = &watched;
        MpvBackend backend(options);
        QVERIFY(backend.start(nullptr));
        // Cleared after start, so only the calls made by the four requests below are compared.
        WatchedCalls::calls.clear();
        QVERIFY(backend.setSpeed(1.5));
        backend.setPlayCount(2);
        backend.setChannelMix(MediaBackend::ChannelSource::LeftOnly, 1.0, 0.5);
        QVERIFY(backend.load(TestMedia::get().mp3(), true));
        // The play count of 2 goes out as loop-file=1, meaning one extra pass, sent as text.
        // LeftOnly with gains 1.0 and 0.5 feeds both outputs from the left input, at full and half
        // level. The second argument of load sends pause=yes before loadfile, which is why the
        // backend then settles in the Paused state.
        const QStringList expected{
            QStringLiteral("speed=1.500"),
            QStringLiteral("loop-file=1"),
            QStringLiteral("af=lavfi=[aformat=channel_layouts=stereo,pan=stereo|c0=1.000*c0|"
                           "c1=0.500*c0]"),
            QStringLiteral("pause=yes"),
            QStringLiteral("loadfile ") + TestMedia::get().mp3() + QStringLiteral(" replace"),
        };
        // Compared at once, without running the event loop: every request was already recorded by
        // the time its call returned.
        QCOMPARE(WatchedCalls::calls, expected);
        QTRY_COMPARE_WITH_TIMEOUT(backend.state(), MediaBackend::State::Paused, 5000);
        QCOMPARE(backend.speed(), 1.5);
        QTRY_VERIFY_WITH_TIMEOUT(backend.length() > 1.5, 3000);
    }

    void aMediumReplacedWhileOpeningDoesNotSpeakForTheNext()
    {
        QWidget host;
        WmpEngine engine(silentBackend(), &host);
        QVERIFY(engine.start(nullptr));
        QSignalSpy states(&engine, &WmpEngine::PlayStateChange);
        QVERIFY(engine.setURL(TestMedia::get().broken()));
        // The second setURL comes before the broken file has finished failing. The 200 ms wait
        // gives any late event from the broken file time to arrive, and no state change may carry
        // its failure state.
        QVERIFY(engine.setURL(TestMedia::get().mp3()));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), 3, 5000);
        QTest::qWait(200);
        QCOMPARE(engine.playState(), 3);
        for (const QList<QVariant> &change : states)
            QVERIFY(change.first().toInt() != 10);
    }

    void wmpShowsTheSamiCaptionAtItsTime()
    {
        QWidget host;
        WmpEngine engine(silentBackend(), &host);
        QVERIFY(engine.start(nullptr));
        engine.setURL(TestMedia::get().mp4());
        engine.closedCaption().setSAMIFileName(TestMedia::get().sami());
        QTRY_COMPARE_WITH_TIMEOUT(engine.backend().subtitleText(), QStringLiteral("你好"), 5000);
        // The position must fall within the caption's 0.5 s to 1.5 s window, with 0.1 s to spare
        // on each side.
        const double at = engine.controls().currentPosition();
        QVERIFY2(at >= 0.4 && at < 1.6, qPrintable(QString::number(at)));
    }

    // Caption files as they are found: in the encodings of Chinese, Taiwanese and Korean
    // desktops, in UTF-8 or UTF-16, written with lower-case tags, or in several languages of
    // which the first declared one shows.
    void samiCaptionsShowAsWritten_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("shown");
        const QString chinese = QStringLiteral("这是一个测试字幕，欢迎收看今天的节目。");
        const QString taiwanese = QStringLiteral("這是一個測試字幕，歡迎收看今天的節目。");
        const QString korean = QStringLiteral("안녕하세요. 오늘의 프로그램에 오신 것을 환영합니다.");
        const QString zh = QStringLiteral("ZHCC");
        // If the system's iconv lacks an encoding, the row's contents come out empty and the test
        // fails at its first check instead of writing an empty file.
        QTest::newRow("GBK") << iconvFromUtf8(samiText({zh}, {chinese}), QStringLiteral("GBK"))
                             << chinese;
        QTest::newRow("Big5") << iconvFromUtf8(samiText({zh}, {taiwanese}),
                                               QStringLiteral("BIG5"))
                              << taiwanese;
        QTest::newRow("CP949") << iconvFromUtf8(samiText({QStringLiteral("KOCC")}, {korean}),
                                                QStringLiteral("CP949"))
                               << korean;
        QTest::newRow("UTF-8") << samiText({zh}, {korean}).toUtf8() << korean;
        // UTF-16 little-endian with a byte-order mark at the front, which is the mark the row's
        // name refers to.
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QTest::newRow("UTF-16 with its mark") << QByteArray(utf16.encode(samiText({zh}, {chinese})))
                                              << chinese;
        QString lower = samiText({zh}, {chinese});
        // The replacements are case-sensitive, and "P " matches only an opening paragraph tag
        // followed by a space. For example, "<P Class" becomes "<p Class" while "</P>" stays as
        // written.
        for (const char *tag : {"SAMI", "HEAD", "STYLE", "BODY", "SYNC", "P "})
            lower.replace(QLatin1String(tag), QString::fromLatin1(tag).toLower());
        QTest::newRow("lower-case tags") << lower.toUtf8() << chinese;
        // KRCC is declared first, so the Korean caption must show, even though its paragraph is
        // written after the Chinese one.
        QTest::newRow("two languages")
            << samiText({QStringLiteral("KRCC"), zh}, {korean, chinese}).toUtf8() << korean;
        // Each language in a moment of its own at the same time, as some editors write them.
        QString ownMoments = samiText({QStringLiteral("KRCC"), zh}, {korean, chinese});
        // Adds a second SYNC at 500 ms just before the Korean paragraph, so the two languages sit
        // in separate moments that start at the same time.
        ownMoments.replace(QStringLiteral("<P Class=KRCC>") + korean,
                           QStringLiteral("\r\n<SYNC Start=500><P Class=KRCC>") + korean);
        QTest::newRow("two languages, a moment each") << ownMoments.toUtf8() << korean;
    }

    void samiCaptionsShowAsWritten()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, shown);
        QVERIFY(!contents.isEmpty());
        // Each row writes its own file named after its tag, with spaces turned into underscores,
        // so "two languages" gives two_languages.smi.
        const QString path = TestMedia::get().file(QStringLiteral("%1.smi").arg(
            QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '_')));
        QVERIFY(writeFile(path, contents));
        showsSubtitle(TestMedia::get().mp4(), path, shown);
    }

    // Subtitle files lying beside a video under its name, which the library loads by itself,
    // in the encodings they are found in.
    void sideSubtitlesShowAsWritten_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("shown");
        const QString chinese = QStringLiteral("这是一个测试字幕，欢迎收看今天的节目。");
        const QString taiwanese = QStringLiteral("這是一個測試字幕，歡迎收看今天的節目。");
        const QString korean =
            QStringLiteral("안녕하세요. 오늘의 프로그램에 오신 것을 환영합니다.");
        // One cue from 0.3 s to 9 s, which covers the time the test waits for it to show.
        auto srt = [](const QString &text) {
            return QStringLiteral("1\r\n00:00:00,300 --> 00:00:09,000\r\n") + text +
                   QStringLiteral("\r\n\r\n");
        };
        QTest::newRow("GBK") << iconvFromUtf8(srt(chinese), QStringLiteral("GBK")) << chinese;
        QTest::newRow("Big5") << iconvFromUtf8(srt(taiwanese), QStringLiteral("BIG5")) << taiwanese;
        QTest::newRow("CP949") << iconvFromUtf8(srt(korean), QStringLiteral("CP949")) << korean;
        QTest::newRow("UTF-8") << srt(taiwanese).toUtf8() << taiwanese;
        // A long file is judged by its head alone.
        QString longFile = srt(taiwanese);
        // Cues at ten minutes are added until the text reaches 200 × 1024 UTF-16 units. Only the
        // first cue falls within the clip, so the whole file must be decoded in the encoding its
        // head shows.
        for (int cue = 2; longFile.size() < 200 * 1024; ++cue)
            longFile += QStringLiteral("%1\r\n00:10:00,000 --> 00:10:09,000\r\n").arg(cue) +
                        taiwanese + QStringLiteral("\r\n\r\n");
        QTest::newRow("Big5, longer than its head")
            << iconvFromUtf8(longFile, QStringLiteral("BIG5")) << taiwanese;
        QTest::newRow("UTF-8, longer than its head") << longFile.toUtf8() << taiwanese;
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QTest::newRow("UTF-16 with its mark")
            << QByteArray(utf16.encode(srt(taiwanese))) << taiwanese;
    }

    void sideSubtitlesShowAsWritten()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, shown);
        QVERIFY(!contents.isEmpty());
        const QString stem = TestMedia::get().file(
            QStringLiteral("side_") +
            QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '_'));
        // QFile::copy does not overwrite an existing file, so a copy left by an earlier run is
        // removed first.
        QFile::remove(stem + QStringLiteral(".mp4"));
        QVERIFY(QFile::copy(TestMedia::get().mp4(), stem + QStringLiteral(".mp4")));
        QVERIFY(writeFile(stem + QStringLiteral(".srt"), contents));
        // No SAMI file is given: the subtitle must come from the .srt that shares the video's
        // stem.
        showsSubtitle(stem + QStringLiteral(".mp4"), QString(), shown);
    }

    // Several subtitle files beside one video, each in an encoding of its own, named as
    // people name them: each track shows its text as written, the Chinese one first.
    void subtitleTracksInTheirOwnEncodings_data()
    {
        QTest::addColumn<QStringList>("files"); // name=encoding
        QTest::addColumn<QStringList>("shown"); // by track, in order
        const QString taiwanese = QStringLiteral("《瀚神出品》這是一個測試字幕。");
        const QString korean = QStringLiteral("우-우 안녕하세요. 오늘의 프로그램입니다.");
        // Each row lists files as name=encoding, and shown gives the text expected per track in
        // libmpv's order: the Chinese file first, whatever its name or format.
        QTest::newRow("Big5 film.zh.srt") << QStringList{"film.zh.srt=BIG5"}
                                          << QStringList{taiwanese};
        QTest::newRow("CP949 film.ko.srt") << QStringList{"film.ko.srt=CP949"}
                                           << QStringList{korean};
        QTest::newRow("Big5 film.srt, CP949 film.ko.srt")
            << QStringList{"film.srt=BIG5", "film.ko.srt=CP949"}
            << QStringList{taiwanese, korean};
        QTest::newRow("Big5 film.smi, CP949 film.srt")
            << QStringList{"film.smi=BIG5", "film.srt=CP949"} << QStringList{taiwanese, korean};
        QTest::newRow("CP949 Subs/film.srt, Big5 film.繁體.srt")
            << QStringList{"Subs/film.srt=CP949", "film.繁體.srt=BIG5"}
            << QStringList{taiwanese, korean};
    }

    void subtitleTracksInTheirOwnEncodings()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, shown);
        // The Taiwanese text is the shown entry that begins with "《". In a row with only the
        // Korean entry, shown.value(1) is empty, so the Taiwanese text is empty there.
        const QString taiwanese = shown.value(0).startsWith(QStringLiteral("《"))
                                         ? shown.value(0)
                                                                              : shown.value(1);
        // Only spaces in the data tag are replaced, so a tag holding '/' gives a nested folder;
        // mkpath below creates all of it, along with Subs.
        const QDir folder(TestMedia::get().file(
            QStringLiteral("tracks_%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), '_')));
        QVERIFY(folder.mkpath(QStringLiteral("Subs")));
        QFile::remove(folder.filePath(QStringLiteral("film.mp4")));
        QVERIFY(QFile::copy(TestMedia::get().mp4(), folder.filePath(QStringLiteral("film.mp4"))));
        for (const QString &entry : files) {
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            const QString encoding = entry.section(QLatin1Char('='), 1);
            // A BIG5 file gets the Taiwanese text and any other file gets the remaining entry. For
            // "CP949 film.ko.srt", taiwanese is empty and shown.value(0) is Korean, so Korean is
            // written.
            const QString text = encoding == QLatin1String("BIG5") ? taiwanese
                                 : shown.value(0) == taiwanese      ? shown.value(1)
                                                                    : shown.value(0);
            // A SAMI file has its clearing moment moved from 1500 ms to 9000 ms, so it stays shown
            // as long as the .srt cues, which run from 0.3 s to 9 s.
            const QString contents =
                name.endsWith(QLatin1String(".smi"))
                    ? samiText({QStringLiteral("ZHCC")}, {text}).replace(
                          QStringLiteral("Start=1500"), QStringLiteral("Start=9000"))
                    : QStringLiteral("1\r\n00:00:00,300 --> 00:00:09,000\r\n%1\r\n\r\n").arg(text);
            QVERIFY(writeFile(folder.filePath(name), iconvFromUtf8(contents, encoding)));
        }
        QWidget host;
        WmpEngine engine(silentBackend(), &host);
        QVERIFY(engine.start(nullptr));
        engine.setURL(folder.filePath(QStringLiteral("film.mp4")));
        // The first track must be the one libmpv picks without being asked.
        QTRY_COMPARE_WITH_TIMEOUT(engine.backend().subtitleText(), shown.first(), 5000);
        auto &backend = static_cast<MpvBackend &>(engine.backend());
        for (qsizetype track = 1; track < shown.size(); ++track) {
            // Track indexes count from 0 in shown, but libmpv numbers subtitle tracks from 1, so
            // index 1 selects sid 2. The request goes straight through the backend's function
            // table with reply id 0, bypassing the engine.
            int64_t id = track + 1;
            backend.api().set_property_async(backend.handle(), 0, "sid", MPV_FORMAT_INT64, &id);
            QTRY_COMPARE_WITH_TIMEOUT(engine.backend().subtitleText(), shown.at(track), 5000);
        }
    }

    void realPlaysARealMediaClipInMilliseconds()
    {
        QWidget host;
        RealEngine engine(silentBackend(), &host);
        QVERIFY(engine.start(nullptr));
        QSignalSpy positions(&engine, &RealEngine::OnPositionChange);
        QSignalSpy states(&engine, &RealEngine::OnStateChange);
        QVERIFY(engine.setSource(TestMedia::get().rm()));
        engine.DoPlay();
        QTRY_COMPARE_WITH_TIMEOUT(engine.GetPlayState(), 3, 5000);
        // This engine gives times in milliseconds, so the two-second clip must read 2000 ms within
        // 150 ms, and the position check at 300 ms means 0.3 s.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine.GetLength() - 2000) < 150, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(engine.GetClipWidth(), 320, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(engine.GetPosition() > 300, 3000);
        // The run ends on a position signal carrying {0, 0}. The state and the last state signal
        // are then checked against those reached at the end.
        QTRY_VERIFY_WITH_TIMEOUT(
            !positions.isEmpty() && positions.last() == (QList<QVariant>{0, 0}), 5000);
        QCOMPARE(engine.GetPlayState(), 0);
        QCOMPARE(states.last(), (QList<QVariant>{3, 0}));
    }

    void mciPlaysAVideoCdStream()
    {
        QWidget host;
        host.resize(352, 240);
        MciEngine engine(silentBackend(), &host);
        QVERIFY(engine.start(nullptr));
        QSignalSpy notices(&engine, &MciEngine::OnNotify);
        engine.FileName = TestMedia::get().dat();
        engine.setNotify(true);
        // Notification is switched on before Open, so the notices spy can see the events this
        // engine sends for the playback that follows.
        QVERIFY(engine.Open());
        engine.setDisplay(&host);
        engine.setDisplayRect(host.rect());
        engine.Play();
        QTRY_COMPARE_WITH_TIMEOUT(engine.Mode(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine.Length() - 2000) < 150, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(engine.DisplayRect(), host.rect(), 3000);
        engine.Pause();
        QTRY_COMPARE_WITH_TIMEOUT(engine.Mode(), 5, 3000);
        // A second Pause returns to the mode before the first one, so Pause toggles.
        engine.Pause();
        QTRY_COMPARE_WITH_TIMEOUT(engine.Mode(), 2, 3000);
        // An empty text means setSpeed raised no error. At the new speed the clip then runs to its
        // end, and the notices spy must have caught at least one notice.
        QCOMPARE(engine.setSpeed(2000), QString());
        QTRY_COMPARE_WITH_TIMEOUT(engine.Mode(), 1, 5000);
        QVERIFY(!notices.isEmpty());
    }

    // A stream whose length is only estimated plays on past it; the position read never goes
    // beyond the length, so the time shown never reads like "0:04/0:03".
    void mciPositionStaysWithinTheLength()
    {
        QWidget host;
        MciEngine engine(silentBackend(), &host);
        QVERIFY(engine.start(nullptr));
        engine.FileName = TestMedia::get().bareDat();
        QVERIFY(engine.Open());
        // The speed is set before Play, so the whole stream runs at the same speed.
        QCOMPARE(engine.setSpeed(2000), QString());
        int beyond = 0;
        int highest = 0;
        // Every position report is checked against the length as read at that moment. Readings
        // taken while the length is still 0, meaning unknown, are not counted as beyond it.
        connect(&engine.backend(), &MediaBackend::positionChanged, this, [&] {
            highest = qMax(highest, engine.Position());
            if (engine.Length() > 0 && engine.Position() > engine.Length())
                ++beyond;
        });
        engine.Play();
        QTRY_COMPARE_WITH_TIMEOUT(engine.Mode(), int(MciEngine::mpPlaying), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(engine.Mode(), int(MciEngine::mpStopped), 8000);
        // The highest position must pass 3000, and none may exceed its length, so the stream
        // played past three seconds with the position held within the length shown.
        QVERIFY2(highest > 3000, qPrintable(QString::number(highest)));
        QCOMPARE(beyond, 0);
        QVERIFY(engine.Position() <= engine.Length());
    }

    // Files whose names are not UTF-8 (GBK "曲", as an archive made on Windows unpacks them)
    // are opened by their bytes: libmpv loads and plays them.
    void namesThatAreNotUtf8Play()
    {
        TempFolder folder;
        const QString mp3 = copyUnderGbkName(TestMedia::get().mp3(), folder, ".mp3");
        const QString dat = copyUnderGbkName(TestMedia::get().dat(), folder, ".DAT");
        // Both copies must be named by text that LocalPath marks as holding raw bytes, or the test
        // would not be exercising non-UTF-8 names at all.
        QVERIFY(LocalPath::holdsRawBytes(mp3) && LocalPath::holdsRawBytes(dat));
        QWidget host;
        {
            WmpEngine engine(silentBackend(), &host);
            QVERIFY(engine.start(nullptr));
            QVERIFY(engine.setURL(mp3));
            QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), 3, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine.currentMedia().duration() - 2.0) < 0.15, 3000);
        }
        MciEngine engine(silentBackend(), &host);
        QVERIFY(engine.start(nullptr));
        engine.FileName = dat;
        QVERIFY(engine.Open());
        engine.Play();
        QTRY_COMPARE_WITH_TIMEOUT(engine.Mode(), int(MciEngine::mpPlaying), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine.Length() - 2000) < 150, 3000);
    }

    void mciRefusesAMissingFileAtOnce()
    {
        QWidget host;
        MciEngine engine(silentBackend(), &host);
        QVERIFY(engine.start(nullptr));
        engine.FileName = TestMedia::get().file(QStringLiteral("MISSING.DAT"));
        QVERIFY(!engine.Open());
        QCOMPARE(engine.Mode(), 0);
    }

    void softwareRendererDrawsThePicture()
    {
        // Offscreen there is no OpenGL: the picture comes through the software renderer.
        MpvOptions options;
        options.audioOutput = QStringLiteral("null");
        options.hardwareDecoding = false;
        QWidget host;
        host.resize(320, 240);
        WmpEngine engine(std::make_unique<MpvBackend>(options), &host);
        QVERIFY(engine.start(nullptr));
        // The view is given the host's size and shown before playing, so the grab in litPoints has
        // a drawn area to sample.
        engine.view()->setGeometry(host.rect());
        engine.view()->show();
        host.show();
        engine.setURL(TestMedia::get().mp4());
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), 3, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(litPoints(engine) > 100, 5000);
    }

    // A window left open from a video shows black, not the video's last frame, while a medium
    // without a picture plays; the next video shows in it again.
    void thePictureWindowClearsForAMediumWithoutPicture()
    {
        QWidget host;
        host.resize(320, 240);
        WmpEngine engine(drawingBackend(), &host);
        QVERIFY(engine.start(nullptr));
        engine.view()->setGeometry(host.rect());
        engine.view()->show();
        host.show();
        engine.setURL(TestMedia::get().mp4());
        QTRY_VERIFY_WITH_TIMEOUT(litPoints(engine) > 100, 5000);
        // A drawing surface keeps what it drew last until it is drawn again, and nothing draws
        // it again without a picture: none may stay shown over the black window.
        auto surfacesShown = [&] {
            // Counts the view's child widgets that are visible. The check after the first video
            // expects exactly one while a picture draws.
            int shown = 0;
            for (QWidget *child : engine.view()->findChildren<QWidget *>())
                shown += child->isVisible();
            return shown;
        };
        QCOMPARE(surfacesShown(), 1);
        engine.setURL(TestMedia::get().mp3());
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), int(WmpEngine::psPlaying), 5000);
        // Once the mp3 plays, no surface may stay visible, and every sample point must read dark.
        QTRY_COMPARE_WITH_TIMEOUT(surfacesShown(), 0, 3000);
        QCOMPARE(litPoints(engine), 0);
        // The same engine and view go back to a video, and exactly one surface must show again.
        engine.setURL(TestMedia::get().mp4());
        QTRY_VERIFY_WITH_TIMEOUT(litPoints(engine) > 100, 5000);
        QCOMPARE(surfacesShown(), 1);
    }

    // The picture window is hidden when a medium starts and shows once its picture size is
    // known, as the player does; the medium plays on and its picture shows, also when it has
    // no sound track to carry it, when it comes from a server that cannot seek, and when its
    // container does not declare the picture's size.
    void aVideoPlaysOnWhenItsWindowShowsLate_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("overHttp");
        QTest::addColumn<QSize>("size");
        const TestMedia &media = TestMedia::get();
        // The rows are: a video with no sound track; the same served without ranges; one with
        // sound served without ranges; and one whose size is declared only inside the stream, at
        // 176x144.
        QTest::newRow("no sound") << media.muteMp4() << false << QSize(320, 240);
        QTest::newRow("no sound, server without ranges") << media.muteMp4() << true << QSize(320, 240);
        QTest::newRow("with sound, server without ranges") << media.mp4() << true << QSize(320, 240);
        QTest::newRow("size only in the stream") << media.visualMp4() << false << QSize(176, 144);
    }

    void aVideoPlaysOnWhenItsWindowShowsLate()
    {
        QFETCH(QString, file);
        QFETCH(bool, overHttp);
        QFETCH(QSize, size);
        // The test server answers every request with the whole file and no ranges offered,
        // so the stream cannot seek.
        TestHttpServer server;
        QVERIFY(server.start());
        // The route's body is the whole file, so an empty body means the file could not be read.
        TestHttpServer::Route route = TestHttpServer::answer(200, contentsOf(file));
        QVERIFY(!route.body.isEmpty());
        route.contentType = "video/mp4";
        server.setRoute("/clip.mp4", route);
        // The server runs in every row, but only the over-HTTP rows use its address.
        const QString address = overHttp ? server.baseUrl() + QStringLiteral("/clip.mp4") : file;

        QWidget host;
        host.resize(320, 240);
        WmpEngine engine(drawingBackend(), &host);
        QVERIFY(engine.start(nullptr));
        engine.view()->setGeometry(host.rect());
        // The spy is attached before setURL, so every state change of the opening is seen.
        QSignalSpy states(&engine, &WmpEngine::PlayStateChange);
        QVERIFY(engine.setURL(address));
        // The view stays hidden until libmpv knows a picture size, and only then is it shown, as
        // the player does.
        QTRY_VERIFY_WITH_TIMEOUT(!engine.backend().pictureSize().isEmpty(), 5000);
        engine.view()->show();
        host.show();
        QTRY_VERIFY_WITH_TIMEOUT(engine.controls().currentPosition() > 1.0, 5000);
        QCOMPARE(engine.status(), QStringLiteral("正在播放"));
        QTRY_VERIFY_WITH_TIMEOUT(litPoints(engine) > 100, 5000);
        // Once the picture has drawn, the size must settle on the row's expected size, including
        // the one found only in the stream.
        QTRY_COMPARE_WITH_TIMEOUT(engine.backend().pictureSize(), size, 3000);
        // No state change of the whole run may be psReady.
        for (const QList<QVariant> &change : states)
            QVERIFY(change.first().toInt() != WmpEngine::psReady);
    }
};

QTEST_MAIN(MpvEngineTest)
#include "MpvEngineTest.moc"
