// An Internet radio station's stream over libmpv, from a local server that speaks as those
// stations do: the title it sends of what it plays now shows in the status line and changes
// with the song, and the stream, which has no length, shows only how long it has played and
// cannot be moved in.
#include "Gb18030.h"
#include "MpvBackend.h"
#include "PlayerFixture.h"
#include "ScriptedDialogs.h"
#include "StationServer.h"
#include "mainwindow/TmainFrm.h"
#include "playback/PlaybackController.h"
#include "playback/TdisplayFrm.h"
#include "ui_TmainFrm.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <clocale>

class StationStreamTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<PlayerFixture> fx;
    QByteArray mp3;

    TmainFrm *main() const { return fx->windows.mainFrm; }
    PlaybackController &playback() const { return fx->playback(); }
    QString status() const { return main()->controls().Label1->text(); }
    QString timeText() const { return main()->controls().Label2->text(); }

private slots:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        QString error;
        mp3 = stationMp3(&error);
        QVERIFY2(!mp3.isEmpty(), qPrintable(error));
    }

    void init()
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        fx = std::make_unique<PlayerFixture>([](int) { return PlayerFixture::silentMpv(); });
        main()->OrderPlay = false;
    }

    void cleanup()
    {
        fx.reset();
        dialogs.reset();
    }

    // Stations send their titles in UTF-8, or in GBK where the listeners are Chinese.
    void stationTitlesFollowTheSongs_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::newRow("UTF-8") << QStringLiteral("UTF-8");
        QTest::newRow("GBK") << QStringLiteral("GBK");
    }

    void stationTitlesFollowTheSongs()
    {
        QFETCH(QString, encoding);
        const auto bytes = [&encoding](const QString &text) {
            return encoding == QLatin1String("GBK") ? Gb18030::encode(text) : text.toUtf8();
        };
        const QString first = QStringLiteral("邓丽君 - 月亮代表我的心");
        const QString second = QStringLiteral("Teresa Teng - 甜蜜蜜");
        StationServer::Setup setup;
        setup.metaInterval = StationMp3BytesPerSecond / 2;
        StationServer server(mp3, setup);
        server.setStreamTitle(bytes(first));
        QVERIFY(server.start());

        QVERIFY(main()->PlayMedia(server.url(), QString()));
        QTRY_COMPARE_WITH_TIMEOUT(playback().tags().streamTitle, first, 10000);
        QCOMPARE(server.askedForTitles, 1);
        QCOMPARE(playback().tags().stationName, QStringLiteral("测试电台"));
        QCOMPARE(playback().tags().shownTitle(), first);
        QTRY_COMPARE_WITH_TIMEOUT(status(), first, 3000);

        server.setStreamTitle(bytes(second));
        QTRY_COMPARE_WITH_TIMEOUT(playback().tags().streamTitle, second, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(status(), second, 3000);
        // The window's caption keeps the medium's own name.
        QVERIFY(!fx->windows.displayFrm->currentTitle().contains(QStringLiteral("甜蜜蜜")));
    }

    void liveStreamHasNoLengthAndCannotSeek_data()
    {
        QTest::addColumn<bool>("station");
        QTest::newRow("station") << true;
        // A plain web server sending a file without its length: a file, not a broadcast.
        QTest::newRow("plain web server") << false;
    }

    void liveStreamHasNoLengthAndCannotSeek()
    {
        QFETCH(bool, station);
        StationServer::Setup setup;
        setup.station = station;
        StationServer server(mp3, setup);
        QVERIFY(server.start());
        QStringList times;
        connect(&playback(), &PlaybackController::timeShown, this,
                [&times](const QString &text) { times.append(text); });

        QVERIFY(main()->PlayMedia(server.url(), QString()));
        QTRY_VERIFY_WITH_TIMEOUT(playback().positionSeconds() >= 3, 15000);
        QCOMPARE(playback().IsLive(), station);
        if (!station) {
            QVERIFY(playback().lengthSeconds() > 0);
            QVERIFY2(timeText().contains(QLatin1Char('/')), qPrintable(timeText()));
            return;
        }
        QCOMPARE(playback().lengthSeconds(), 0.0);
        QCOMPARE(playback().mediaLength(), 0);
        // Once the stream has shown itself a broadcast (while it opens nothing tells), only
        // the position, never a length.
        static const QRegularExpression positionOnly(QStringLiteral("^\\d+:\\d\\d$"));
        const qsizetype onAir = times.indexOf(positionOnly);
        QVERIFY2(onAir >= 0, qPrintable(times.join(u'|')));
        for (const QString &text : times.mid(onAir))
            QVERIFY2(positionOnly.match(text).hasMatch(), qPrintable(times.join(u'|')));
        // Nor a length estimated from what was read so far, before that.
        for (const QString &text : times.mid(0, onAir))
            QCOMPARE(text, QStringLiteral("0:00/"));
        QSlider *bar = main()->controls().TrackBar2;
        QCOMPARE(bar->maximum(), 0);
        QCOMPARE(bar->value(), 0);

        // Going back is refused: the time goes on from where it stood.
        const double before = playback().positionSeconds();
        playback().SeekToSeconds(0.5);
        QTest::qWait(500);
        QVERIFY2(
            playback().positionSeconds() >= before,
            qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(playback().positionSeconds())));
        QVERIFY(playback().IsPlaying());
    }
};

QTEST_MAIN(StationStreamTest)
#include "StationStreamTest.moc"
