// The subtitle tracks of a medium reach libmpv once both the medium is open and the files are
// prepared on their worker; slow files never hold the medium up, and files prepared for a
// medium no longer playing are dropped.
#include "MpvSubtitles.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Prepares the files of a medium as the given tracks once the test lets it go on.
struct HeldReader
{
    std::shared_ptr<QSemaphore> go = std::make_shared<QSemaphore>();
    QMap<QString, QList<PreparedSubtitle>> tracks;

    MpvSubtitles::SidecarReader sidecars() const
    {
        return [go = go, tracks = tracks](const QString &medium, SubtitleCopyFolder &) {
            go->acquire();
            return tracks.value(medium);
        };
    }
};

PreparedSubtitle chosenAsIs(const QString &path, SubtitleCopyFolder &)
{
    return {path + QStringLiteral(".utf8"), QStringLiteral("chosen"), QString()};
}

QString commandText(const QList<QByteArray> &arguments)
{
    QStringList words;
    for (const QByteArray &argument : arguments)
        words << QString::fromUtf8(argument);
    return words.join(QLatin1Char(' '));
}

} // namespace

class MpvSubtitlesTest : public QObject
{
    Q_OBJECT

    QStringList commands;
    bool answering = true; // whether libmpv's answers come
    QList<quint64> tokens;
    HeldReader reader;
    std::unique_ptr<MpvSubtitles> subtitles;

    // Records each command and answers it later, as libmpv does.
    std::unique_ptr<MpvSubtitles> makeSubtitles()
    {
        auto made = std::make_unique<MpvSubtitles>(
            [this](const QList<QByteArray> &arguments, quint64 token) {
                commands << commandText(arguments);
                tokens << token;
                if (answering)
                    QMetaObject::invokeMethod(
                        subtitles.get(), [this, token] { subtitles->commandDone(token); },
                        Qt::QueuedConnection);
            },
            reader.sidecars(), &chosenAsIs);
        return made;
    }

private slots:
    void init()
    {
        commands.clear();
        tokens.clear();
        answering = true;
        reader = HeldReader();
        reader.tracks[QStringLiteral("/v/a.mp4")] = {{"/v/a.zh.srt", "zh", "zh"},
                                                     {"/tmp/copy1.srt", "a.srt", "ko"}};
        reader.tracks[QStringLiteral("/v/b.mp4")] = {{"/v/b.srt", "b.srt", ""}};
        subtitles = makeSubtitles();
    }

    void cleanup()
    {
        // Workers still held must end before the test's readers go.
        reader.go->release(10);
        subtitles.reset();
        QTest::qWait(50);
    }

    // The medium opens while its files are still being read: nothing waits, and they are
    // added, the first one shown, once ready.
    void slowFilesAreAddedWhenReady()
    {
        QSignalSpy ready(subtitles.get(), &MpvSubtitles::tracksReady);
        subtitles->mediumOpening(QStringLiteral("/v/a.mp4"));
        subtitles->mediumLoaded();
        QTest::qWait(50);
        QVERIFY(commands.isEmpty());
        reader.go->release();
        QVERIFY(ready.wait(5000));
        QTRY_COMPARE_WITH_TIMEOUT(commands,
                                  (QStringList{"sub-add /v/a.zh.srt select zh zh",
                                               "sub-add /tmp/copy1.srt auto a.srt ko"}),
                                  5000);
    }

    // Files ready before the medium is open wait for it.
    void readyFilesWaitForTheMedium()
    {
        QSignalSpy ready(subtitles.get(), &MpvSubtitles::tracksReady);
        subtitles->mediumOpening(QStringLiteral("/v/b.mp4"));
        reader.go->release();
        QVERIFY(ready.wait(5000));
        QVERIFY(commands.isEmpty());
        subtitles->mediumLoaded();
        QCOMPARE(commands, QStringList{"sub-add /v/b.srt select b.srt "});
    }

    void filesOfAMediumNoLongerPlayingAreDropped()
    {
        QSignalSpy ready(subtitles.get(), &MpvSubtitles::tracksReady);
        subtitles->mediumOpening(QStringLiteral("/v/a.mp4"));
        subtitles->mediumOpening(QStringLiteral("/v/b.mp4"));
        subtitles->mediumLoaded();
        reader.go->release(2);
        QVERIFY(ready.wait(5000));
        QTest::qWait(100); // the first medium's result, had it been taken, would be in by now
        QCOMPARE(commands, QStringList{"sub-add /v/b.srt select b.srt "});
    }

    void filesOfAClosedMediumAreDropped()
    {
        subtitles->mediumOpening(QStringLiteral("/v/a.mp4"));
        subtitles->mediumClosed();
        subtitles->mediumLoaded();
        reader.go->release();
        QTest::qWait(200);
        QVERIFY(commands.isEmpty());
    }

    void streamsAndDiscsHaveNoFilesBeside_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("http") << "http://example.org/a.mp4";
        QTest::newRow("audio CD track") << "/dev/cdrom/Track01.cda";
        QTest::newRow("dvd") << "dvd://";
    }

    void streamsAndDiscsHaveNoFilesBeside()
    {
        QFETCH(QString, address);
        reader.tracks[address] = {{"/v/x.srt", "x", ""}};
        subtitles = makeSubtitles();
        subtitles->mediumOpening(address);
        subtitles->mediumLoaded();
        reader.go->release();
        QTest::qWait(200);
        QVERIFY(commands.isEmpty());
    }

    // The user's caption file shows, and the medium's own files that come later do not take
    // its place.
    void theChosenFileStaysShown()
    {
        QSignalSpy ready(subtitles.get(), &MpvSubtitles::tracksReady);
        subtitles->mediumOpening(QStringLiteral("/v/b.mp4"));
        subtitles->addChosenFile(QStringLiteral("/v/mine.smi"));
        QVERIFY(ready.wait(5000));
        subtitles->mediumLoaded();
        reader.go->release();
        QVERIFY(ready.wait(5000));
        QTRY_COMPARE_WITH_TIMEOUT(commands,
                                  (QStringList{"sub-add /v/mine.smi.utf8 select chosen ",
                                               "sub-add /v/b.srt auto b.srt "}),
                                  5000);
    }

    // A dropped stream opened again has lost its tracks in libmpv: they are added again.
    void aReopenedMediumGetsItsTracksAgain()
    {
        QSignalSpy ready(subtitles.get(), &MpvSubtitles::tracksReady);
        subtitles->mediumOpening(QStringLiteral("/v/b.mp4"));
        reader.go->release();
        QVERIFY(ready.wait(5000));
        subtitles->mediumLoaded();
        subtitles->mediumReopening();
        subtitles->mediumLoaded();
        QCOMPARE(commands,
                 (QStringList{"sub-add /v/b.srt select b.srt ", "sub-add /v/b.srt select b.srt "}));
    }

    // Each track is added once libmpv has taken the one before, so the tracks keep their
    // order; an answer about a medium replaced meanwhile moves nothing on.
    void tracksAreAddedOneAfterTheOther()
    {
        answering = false;
        QSignalSpy ready(subtitles.get(), &MpvSubtitles::tracksReady);
        subtitles->mediumOpening(QStringLiteral("/v/a.mp4"));
        reader.go->release();
        QVERIFY(ready.wait(5000));
        subtitles->mediumLoaded();
        QCOMPARE(commands, QStringList{"sub-add /v/a.zh.srt select zh zh"});
        subtitles->commandDone(tokens.last() + 1);
        QCOMPARE(commands.size(), 1);
        subtitles->commandDone(tokens.last());
        QCOMPARE(commands.size(), 2);
        QCOMPARE(commands.last(), QStringLiteral("sub-add /tmp/copy1.srt auto a.srt ko"));

        const quint64 oldMedium = tokens.last();
        subtitles->mediumOpening(QStringLiteral("/v/b.mp4"));
        subtitles->mediumLoaded();
        reader.go->release();
        QVERIFY(ready.wait(5000));
        QCOMPARE(commands.size(), 3);
        subtitles->commandDone(oldMedium);
        QCOMPARE(commands.size(), 3);
    }
};

QTEST_GUILESS_MAIN(MpvSubtitlesTest)
#include "MpvSubtitlesTest.moc"
