// The engines over the real libmpv backend, on generated media, without picture or sound
// devices: real lengths, positions, ends, failures and captions in each engine's own units.
#include "MciEngine.h"
#include "MpvBackend.h"
#include "RealEngine.h"
#include "TestMedia.h"
#include "WmpEngine.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <clocale>

namespace {

std::unique_ptr<MediaBackend> silentBackend()
{
    MpvOptions options;
    options.videoOutput = QStringLiteral("null");
    options.audioOutput = QStringLiteral("null");
    options.hardwareDecoding = false;
    return std::make_unique<MpvBackend>(options);
}

} // namespace

class MpvEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY2(TestMedia::get().ready(), qPrintable(TestMedia::get().error()));
    }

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
        engine.settings().setRate(2.0);
        QCOMPARE(engine.settings().rate(), 2.0);
        engine.setURL(TestMedia::get().mp3());
        QTRY_VERIFY_WITH_TIMEOUT(engine.controls().currentPosition() > 0.2, 5000);
        const double from = engine.controls().currentPosition();
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(500);
        const double moved = engine.controls().currentPosition() - from;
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
        QVERIFY(engine.setURL(TestMedia::get().broken()));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), 10, 5000);
        QCOMPARE(engine.openState(), 6);
        QCOMPARE(states.last().first().toInt(), 10);
    }

    void aMediumReplacedWhileOpeningDoesNotSpeakForTheNext()
    {
        QWidget host;
        WmpEngine engine(silentBackend(), &host);
        QVERIFY(engine.start(nullptr));
        QSignalSpy states(&engine, &WmpEngine::PlayStateChange);
        QVERIFY(engine.setURL(TestMedia::get().broken()));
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
        const double at = engine.controls().currentPosition();
        QVERIFY2(at >= 0.4 && at < 1.6, qPrintable(QString::number(at)));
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
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine.GetLength() - 2000) < 150, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(engine.GetClipWidth(), 320, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(engine.GetPosition() > 300, 3000);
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
        QVERIFY(engine.Open());
        engine.setDisplay(&host);
        engine.setDisplayRect(host.rect());
        engine.Play();
        QTRY_COMPARE_WITH_TIMEOUT(engine.Mode(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine.Length() - 2000) < 150, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(engine.DisplayRect(), host.rect(), 3000);
        engine.Pause();
        QTRY_COMPARE_WITH_TIMEOUT(engine.Mode(), 5, 3000);
        engine.Pause();
        QTRY_COMPARE_WITH_TIMEOUT(engine.Mode(), 2, 3000);
        QCOMPARE(engine.setSpeed(2000), QString());
        QTRY_COMPARE_WITH_TIMEOUT(engine.Mode(), 1, 5000);
        QVERIFY(!notices.isEmpty());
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
        engine.view()->setGeometry(host.rect());
        engine.view()->show();
        host.show();
        engine.setURL(TestMedia::get().mp4());
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), 3, 5000);
        auto bright = [&] {
            const QImage shot = engine.view()->grab().toImage();
            int lit = 0;
            for (int y = 0; y < shot.height(); y += 8)
                for (int x = 0; x < shot.width(); x += 8)
                    lit += qGray(shot.pixel(x, y)) > 60;
            return lit;
        };
        QTRY_VERIFY_WITH_TIMEOUT(bright() > 100, 5000);
    }
};

QTEST_MAIN(MpvEngineTest)
#include "MpvEngineTest.moc"
