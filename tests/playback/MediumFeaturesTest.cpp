// What users of other players expect, over libmpv on generated media without picture or sound
// devices: choosing among a film's sound and caption tracks, going on where a long medium was
// left (also after the player starts again), and lyrics that follow a playing song.
#include "MpvBackend.h"
#include "PlayerFixture.h"
#include "ScriptedDialogs.h"
#include "mainwindow/TmainFrm.h"
#include "mainwindow/TrackMenus.h"
#include "mediadata/ResumePositions.h"
#include "playback/MediaKind.h"
#include "playback/PlaybackController.h"
#include "playback/TdisplayFrm.h"
#include "WmpEngine.h"
#include "songtext/SongTextDisplay.h"
#include "songtext/SyncedLyricsView.h"
#include "songtext/TsongtxtFrm.h"
#include "ui_TmainFrm.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest>

#include <clocale>

namespace {

// Media made once for the test program.
struct Media
{
    QTemporaryDir dir;
    QString error;

    QString file(const QString &name) const { return dir.filePath(name); }
    QString film() const { return file(QStringLiteral("film.mkv")); }
    QString longAudio() const { return file(QStringLiteral("long.mp3")); }
    QString song() const { return file(QStringLiteral("song.mp3")); }
    QString shortAudio() const { return file(QStringLiteral("short.mp3")); }

    bool ffmpeg(const QStringList &arguments)
    {
        QProcess run;
        run.setWorkingDirectory(dir.path());
        run.start(QStringLiteral("ffmpeg"),
                  QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} +
                      arguments);
        if (!run.waitForFinished(60000) || run.exitCode() != 0) {
            error = QString::fromUtf8(run.readAllStandardError());
            return false;
        }
        return true;
    }

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile out(file(name));
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }

    Media()
    {
        write(QStringLiteral("zh.srt"), "1\n00:00:00,000 --> 00:00:08,000\n你好\n");
        write(QStringLiteral("en.srt"), "1\n00:00:00,000 --> 00:00:08,000\nHello\n");
        // A film with two sound tracks of different tones and two caption streams. Its picture
        // runs at a film's pace: libmpv changes the caption text with the next picture it shows.
        ffmpeg(QString("-f lavfi -i testsrc=size=160x120:rate=24:duration=8 "
                       "-f lavfi -i sine=frequency=440:duration=8 "
                       "-f lavfi -i sine=frequency=880:duration=8 -i zh.srt -i en.srt "
                       "-map 0 -map 1 -map 2 -map 3 -map 4 -c:v mpeg4 -c:a aac -ac 2 -c:s srt "
                       "-metadata:s:a:0 language=chi -metadata:s:a:1 language=eng "
                       "-metadata:s:s:0 language=chi -metadata:s:s:1 language=eng film.mkv")
                   .split(QLatin1Char(' '))) &&
            // Six minutes: long enough to be worth coming back to.
            ffmpeg(QString("-f lavfi -i sine=frequency=440:duration=360:sample_rate=8000 "
                           "-ac 1 -b:a 8k long.mp3")
                       .split(QLatin1Char(' '))) &&
            ffmpeg(QString("-f lavfi -i sine=frequency=660:duration=20 -ac 1 -b:a 32k "
                           "-metadata title=月亮代表我的心 -metadata artist=邓丽君 song.mp3")
                       .split(QLatin1Char(' '))) &&
            ffmpeg(QString("-f lavfi -i sine=frequency=550:duration=2 -ac 1 short.mp3")
                       .split(QLatin1Char(' ')));
        // One line a second.
        QByteArray lyrics = "[ti:test]\n";
        for (int second = 1; second < 20; ++second)
            lyrics += QStringLiteral("[00:%1.00]第%2句\n")
                          .arg(second, 2, 10, QLatin1Char('0'))
                          .arg(second)
                          .toUtf8();
        write(QStringLiteral("song.lrc"), lyrics);
    }
};

const Media &media()
{
    static Media made;
    return made;
}

QStringList entries(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isChecked() ? QStringLiteral("* ") : QString()) + action->text();
    return texts;
}

QAction *entryNamed(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

int selectedId(const MediaTracks &tracks, MediaTrack::Kind kind)
{
    for (const MediaTrack &track : tracks)
        if (track.kind == kind && track.selected)
            return track.id;
    return 0;
}

} // namespace

class MediumFeaturesTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<PlayerFixture> fx;
    std::unique_ptr<QTemporaryDir> programFolder; // one per test: a restart within it keeps it

    TmainFrm *main() const { return fx->windows.mainFrm; }
    PlaybackController &playback() const { return fx->playback(); }
    QString status() const { return main()->controls().Label1->text(); }

    void startPlayer()
    {
        fx = std::make_unique<PlayerFixture>([](int) { return PlayerFixture::silentMpv(); },
                                             programFolder->path());
        main()->OrderPlay = false;
        main()->LoopPlay = false;
    }

    void playAndWaitForLength(const QString &medium)
    {
        QVERIFY(playback().PlayMedia(medium, QString()));
        QTRY_VERIFY_WITH_TIMEOUT(playback().lengthSeconds() > 0, 8000);
    }

private slots:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY2(media().error.isEmpty(), qPrintable(media().error));
    }

    void init()
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        programFolder = std::make_unique<QTemporaryDir>();
        startPlayer();
    }

    void cleanup()
    {
        fx.reset();
        dialogs.reset();
        programFolder.reset();
    }

    void trackMenusListAndSwitchTheFilmsTracks()
    {
        playAndWaitForLength(media().film());
        TrackMenus *menus = main()->trackMenus();
        QVERIFY(menus);
        QTRY_COMPARE_WITH_TIMEOUT(playback().tracks().size(), 4, 5000);

        menus->fill(MediaTrack::Kind::Audio);
        QCOMPARE(entries(menus->audioMenu()),
                 (QStringList{"* 国语 (AAC 立体声)", "English (AAC 立体声)"}));
        menus->fill(MediaTrack::Kind::Subtitle);
        QCOMPARE(entries(menus->subtitleMenu()), (QStringList{"关闭", "* 中文", "English"}));
        QTRY_COMPARE_WITH_TIMEOUT(playback().display()->Velmaris1->backend().subtitleText(),
                                  QStringLiteral("你好"), 5000);

        // Switching keeps the position and reaches libmpv at once. The switches are timed once
        // the film plays on after the seek, not while libmpv is still seeking.
        playback().SeekToSeconds(3);
        QTRY_VERIFY_WITH_TIMEOUT(playback().positionSeconds() >= 3.3, 3000);
        menus->fill(MediaTrack::Kind::Audio);
        QElapsedTimer switching;
        switching.start();
        entryNamed(menus->audioMenu(), QStringLiteral("English (AAC 立体声)"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(selectedId(playback().tracks(), MediaTrack::Kind::Audio), 2,
                                  2000);
        qInfo("sound track switched in %lld ms", switching.elapsed());
        QVERIFY(playback().positionSeconds() >= 3);

        menus->fill(MediaTrack::Kind::Subtitle);
        switching.restart();
        entryNamed(menus->subtitleMenu(), QStringLiteral("English"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(playback().display()->Velmaris1->backend().subtitleText(),
                                  QStringLiteral("Hello"), 2000);
        qInfo("caption track switched in %lld ms", switching.elapsed());
        menus->fill(MediaTrack::Kind::Subtitle);
        QCOMPARE(entries(menus->subtitleMenu()), (QStringList{"关闭", "中文", "* English"}));

        entryNamed(menus->subtitleMenu(), QStringLiteral("关闭"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(selectedId(playback().tracks(), MediaTrack::Kind::Subtitle),
                                  0, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(
            playback().display()->Velmaris1->backend().subtitleText().isEmpty(), 2000);

        // The keys step through the tracks: the sound back to the first, captions on again.
        menus->stepTrack(MediaTrack::Kind::Audio);
        QTRY_COMPARE_WITH_TIMEOUT(selectedId(playback().tracks(), MediaTrack::Kind::Audio), 1,
                                  2000);
        menus->stepTrack(MediaTrack::Kind::Subtitle);
        QTRY_COMPARE_WITH_TIMEOUT(selectedId(playback().tracks(), MediaTrack::Kind::Subtitle),
                                  1, 2000);

        // The choice holds for that medium only: the next one starts with its own tracks.
        entryNamed(menus->audioMenu(), QStringLiteral("English (AAC 立体声)"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(selectedId(playback().tracks(), MediaTrack::Kind::Audio), 2,
                                  2000);
        playAndWaitForLength(media().film());
        QTRY_COMPARE_WITH_TIMEOUT(playback().tracks().size(), 4, 5000);
        QCOMPARE(selectedId(playback().tracks(), MediaTrack::Kind::Audio), 1);
    }

    void aLongMediumGoesOnWhereItWasLeftAfterARestart()
    {
        playAndWaitForLength(media().longAudio());
        playback().SeekToSeconds(214); // 3:34
        QTRY_VERIFY_WITH_TIMEOUT(playback().positionSeconds() >= 214, 3000);
        playAndWaitForLength(media().shortAudio()); // left for another medium

        startPlayer(); // the player ends and starts again in the same folder
        QVERIFY(QFile::exists(programFolder->filePath(QStringLiteral("data/resume.txt"))));
        playAndWaitForLength(media().longAudio());
        QTRY_VERIFY_WITH_TIMEOUT(playback().positionSeconds() >= 214, 3000);
        QVERIFY(playback().positionSeconds() < 220);
        QCOMPARE(status(), QStringLiteral("从 3:34 继续播放"));

        // Home goes back to the start; left there, it is forgotten.
        QTest::keyClick(main(), Qt::Key_Home);
        QTRY_VERIFY_WITH_TIMEOUT(playback().positionSeconds() < 5, 3000);
        playAndWaitForLength(media().shortAudio());
        playAndWaitForLength(media().longAudio());
        QTest::qWait(500);
        QVERIFY(playback().positionSeconds() < 5);
    }

    void theEndForgetsAndTheSettingTurnsItOff()
    {
        // Left in its last 30 seconds: the next start is from the beginning.
        playAndWaitForLength(media().longAudio());
        playback().SeekToSeconds(340);
        QTRY_VERIFY_WITH_TIMEOUT(playback().positionSeconds() >= 340, 3000);
        playAndWaitForLength(media().shortAudio());
        playAndWaitForLength(media().longAudio());
        QTest::qWait(500);
        QVERIFY(playback().positionSeconds() < 5);

        // Off: nothing is taken in, nothing resumed.
        main()->RememberPositions = false;
        playback().SeekToSeconds(200);
        QTRY_VERIFY_WITH_TIMEOUT(playback().positionSeconds() >= 200, 3000);
        playAndWaitForLength(media().shortAudio());
        playAndWaitForLength(media().longAudio());
        QTest::qWait(500);
        QVERIFY(playback().positionSeconds() < 5);
        main()->RememberPositions = true;
        playAndWaitForLength(media().shortAudio());
        playAndWaitForLength(media().longAudio());
        QTest::qWait(500);
        QVERIFY(playback().positionSeconds() < 5);
    }

    void lyricsFollowTheSongAtEverySpeedAndAfterASeek()
    {
        // The song-text window as the shell wires it to the controller.
        SongTextDisplay display(nullptr, {});
        SongTextDisplay *songText = &display;
        PlaybackController *pc = &playback();
        display.setPlaybackProbe({[pc] { return pc->currentFile(); },
                                  [pc] { return pc->positionSeconds(); }});
        QSignalSpy done(songText, &SongTextDisplay::mediumLyricsDone);
        playAndWaitForLength(media().song());
        songText->ShowMediumLyrics(media().song(), QStringLiteral("song.mp3"), 0);
        QVERIFY(done.wait(5000));
        QCOMPARE(done.first().first().toBool(), true);
        SyncedLyricsView *view = songText->current()->findChild<SyncedLyricsView *>();
        QVERIFY(view);

        // Lines start each second: the line shown is the one begun at the position read
        // around it, a tick of the view late at most.
        const auto followsPosition = [&] {
            const double before = playback().positionSeconds();
            QTest::qWait(SyncedLyricsView::FollowIntervalMs * 2);
            const double after = playback().positionSeconds();
            const int line = view->currentLine();
            return line >= int(before) - 2 && line <= int(after);
        };
        QTRY_VERIFY_WITH_TIMEOUT(view->currentLine() >= 0, 4000);
        for (int i = 0; i < 5; ++i)
            QVERIFY(followsPosition());

        // At twice the speed the lines go twice as fast.
        playback().display()->Velmaris1->settings().setRate(2.0);
        const int lineBefore = view->currentLine();
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(view->currentLine() >= lineBefore + 4, 4000);
        qInfo("four lines at double speed in %lld ms", clock.elapsed());
        QVERIFY(followsPosition());

        // A seek back and a pause: the line follows and then stays.
        playback().display()->Velmaris1->settings().setRate(1.0);
        playback().SeekToSeconds(2.5);
        QTRY_COMPARE_WITH_TIMEOUT(view->currentLine(), 1, 2000); // "第2句" began at 2 s
        playback().display()->Velmaris1->controls().pause();
        QTest::qWait(1500);
        const int paused = view->currentLine();
        QVERIFY(paused == 1 || paused == 2);
        QTest::qWait(1200);
        QCOMPARE(view->currentLine(), paused);
    }

    void theTagsSayWhatTheSongIs()
    {
        playAndWaitForLength(media().song());
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("月亮代表我的心 – 邓丽君"), 3000);
    }
};

QTEST_MAIN(MediumFeaturesTest)
#include "MediumFeaturesTest.moc"
