// The whole playback path over libmpv, without picture or sound devices: the player advances
// through its play list at each end, skips what cannot be opened, and keeps each engine's unit.
#include "MpvBackend.h"
#include "PlayerFixture.h"
#include "ScriptedDialogs.h"
#include "TestMedia.h"
#include "mainwindow/TmainFrm.h"
#include "mediadata/PlayList.h"
#include "medialist/TlstFrm.h"
#include "playback/MediaKind.h"
#include "playback/PlaybackController.h"
#include "playback/TdisplayFrm.h"
#include "ui_TmainFrm.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <clocale>

// Drives the main, list and display windows of a PlayerFixture whose every engine is a silent
// libmpv, and judges the player only by what those windows show: the status label, the time label,
// the display window's fields and the play list.
class PlayerIntegrationTest : public QObject
{
    Q_OBJECT

private:
    // Created before the fixture in init and destroyed after it in cleanup, so it is in place for
    // the fixture's whole life.
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<PlayerFixture> fx;
    // Shared by every test; initTestCase stops the whole run if the media could not be made ready.
    const TestMedia &media = TestMedia::get();

    TmainFrm *main() const { return fx->windows.mainFrm; }
    TdisplayFrm *video() const { return fx->windows.displayFrm; }
    // The status label reads "正在播放" while a medium plays and "连接媒体失败" once opening one has failed;
    // the tests wait on these two texts.
    QString status() const { return main()->controls().Label1->text(); }

private slots:
    void initTestCase()
    {
        // libmpv expects the C numeric locale, so it is set before any fixture creates an engine.
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY2(media.ready(), qPrintable(media.error()));
    }

    void init()
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        // The factory ignores its engine-kind argument, so the Wmp, Real and Mci kinds all run on
        // the same silent libmpv backend.
        fx = std::make_unique<PlayerFixture>([](int) { return PlayerFixture::silentMpv(); });
        // With OrderPlay on and LoopPlay off, the end of one entry moves the list to the next one.
        main()->OrderPlay = true;
        main()->LoopPlay = false;
    }

    void cleanup()
    {
        // Torn down in the reverse order of init.
        fx.reset();
        dialogs.reset();
    }

    void eachEndAdvancesToTheNextEntry_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("engineKind");
        // The same two-second medium reads 2 under ekWmp but 2000 under ekReal and ekMci, so the
        // rm row accepts any length from 1850 to 2150.
        QTest::addColumn<qint64>("length"); // in the engine's unit
        QTest::addColumn<qint64>("tolerance");
        QTest::newRow("wmp mp3") << media.mp3() << int(ekWmp) << qint64(2) << qint64(0);
        QTest::newRow("wmp mp4") << media.mp4() << int(ekWmp) << qint64(2) << qint64(0);
        QTest::newRow("real rm") << media.rm() << int(ekReal) << qint64(2000) << qint64(150);
        QTest::newRow("mci dat") << media.dat() << int(ekMci) << qint64(2000) << qint64(150);
    }

    void eachEndAdvancesToTheNextEntry()
    {
        QFETCH(QString, first);
        QFETCH(int, engineKind);
        QFETCH(qint64, length);
        QFETCH(qint64, tolerance);
        // The second entry is a wmp medium, so reaching it also proves the engine kind switches
        // back to ekWmp.
        fx->windows.lstFrm->playList().replaceAll({first, media.shortMp3()});
        QVERIFY(main()->PlayMedia(first, QString()));
        QCOMPARE(main()->EngineKind, engineKind);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("正在播放"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(video()->MediaLength - length) <= tolerance, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(video()->MediaPosition > 0, 3000);
        // Whatever the engine's unit, the time label shows the length as 0:02.
        QVERIFY(main()->controls().Label2->text().endsWith(QStringLiteral("/0:02")));
        // The long timeout covers the first medium playing through to its end before the list
        // moves on.
        QTRY_COMPARE_WITH_TIMEOUT(video()->CurrentFile, media.shortMp3(), 8000);
        QCOMPARE(main()->EngineKind, int(ekWmp));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("正在播放"), 5000);
    }

    void aBrokenFileIsSkipped()
    {
        // Auto-advance is held off so the failure can be seen before the list moves; Timer1 must
        // already be running, and turning OrderPlay back on lets that pending timer move to the
        // next entry.
        main()->OrderPlay = false;
        fx->windows.lstFrm->playList().replaceAll({media.broken(), media.shortMp3()});
        QVERIFY(main()->PlayMedia(media.broken(), QString()));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("连接媒体失败"), 5000);
        QVERIFY(video()->Timer1->isActive());
        main()->OrderPlay = true;
        QTRY_COMPARE_WITH_TIMEOUT(video()->CurrentFile, media.shortMp3(), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("正在播放"), 5000);
    }

    void anUnreachableAddressFailsLikeABrokenFile()
    {
        // A port that was free a moment ago: nothing answers there.
        quint16 port = 0;
        {
            // Any free port is taken and then released when probe is destroyed at the end of the
            // block, leaving a port where nothing listens.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        const QString address = QStringLiteral("http://127.0.0.1:%1/song.mp3").arg(port);
        main()->OrderPlay = false;
        QVERIFY(main()->PlayMedia(address, QString()));
        // The panel shows the name taken from the address's last part, inside angle brackets.
        QCOMPARE(main()->controls().Panel2->text(), QStringLiteral("Velmaris<song.mp3>"));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("连接媒体失败"), 8000);
        QVERIFY(video()->Timer1->isActive());
    }

    // Next pressed ten times in a row while libmpv still opens each medium, one of them a
    // missing file: the player ends on the medium ten entries on and plays it, and nothing
    // the media passed over report (the missing one's failure included) moves the list on.
    void tenNextsInARowDuringOpens()
    {
        QTemporaryDir copies;
        QVERIFY(copies.isValid());
        QStringList entries;
        // Twelve entries with entry 4 never copied: ten presses from entry 0 must land on entry
        // 10, and entry 11 exists so that a stray advance would show up as 11.
        for (int i = 0; i < 12; ++i) {
            const QString path = copies.filePath(QStringLiteral("song%1.mp3").arg(i));
            if (i != 4)
                QVERIFY(QFile::copy(media.mp3(), path));
            entries.append(path);
        }
        fx->windows.lstFrm->playList().replaceAll(entries);
        QVERIFY(main()->PlayMedia(entries.first(), QString()));
        for (int press = 0; press < 10; ++press)
            QTimer::singleShot(0, this, [this] { main()->controls().nextbtn->click(); });
        QTRY_COMPARE_WITH_TIMEOUT(video()->CurrentFile, entries.at(10), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("正在播放"), 5000);
        QVERIFY(main()->playback().IsPlaying());
        // Late reports from skipped media would arrive within this wait; the medium and status
        // must be unchanged after it.
        QTest::qWait(300);
        QCOMPARE(video()->CurrentFile, entries.at(10));
        QCOMPARE(status(), QStringLiteral("正在播放"));
    }

    void seekingWithTheBarMovesTheEngine()
    {
        QVERIFY(main()->PlayMedia(media.mp4(), QString()));
        // The mp4 is two seconds long, and under ekWmp both its length and SeekTo count in
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(video()->MediaLength, qint64(2), 5000);
        main()->playback().SeekTo(1);
        QTRY_VERIFY_WITH_TIMEOUT(video()->MediaPosition >= 1, 2000);
    }

    void theVideoWindowOpensForAPicture()
    {
        QVERIFY(main()->PlayMedia(media.mp4(), QString()));
        QTRY_VERIFY_WITH_TIMEOUT(video()->isVisible(), 5000);
        // Once the window is shown for the picture, the pending flag must be cleared.
        QVERIFY(!main()->VideoPending);
    }
};

QTEST_MAIN(PlayerIntegrationTest)
#include "PlayerIntegrationTest.moc"
