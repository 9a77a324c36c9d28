// The playback controller, the video window and full screen over scripted backends, driven
// through the main window's own controls and timers.
#include "FakeBackend.h"
#include "MciEngine.h"
#include "PlayerFixture.h"
#include "RealEngine.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "WmpEngine.h"
#include "mainwindow/TmainFrm.h"
#include "mediadata/PlayList.h"
#include "medialist/TlstFrm.h"
#include "playback/MediaKind.h"
#include "playback/PlaybackController.h"
#include "playback/TScrFrm.h"
#include "playback/TdisplayFrm.h"
#include "ui_TmainFrm.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

class ControllerTest : public QObject
{
    Q_OBJECT

private:
    // cleanup destroys the fixture before the dialogs, the reverse of their creation order in
    // init.
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<PlayerFixture> fx;
    // A Video CD stream must exist: the MCI engine opens a file at once or not at all.
    TempFolder folder;
    // The bare name AVSEQ01.DAT already leads to the MCI engine, as the mci rows below show. dat()
    // gives its path inside the temporary folder, where the file really exists.
    QString dat() const { return folder.file(QStringLiteral("AVSEQ01.DAT")); }

    // These accessors go through fx on every call, so they follow a fixture that a test replaces,
    // as engineCreationFailureShowsItsBox does.
    TmainFrm *main() const { return fx->windows.mainFrm; }
    TdisplayFrm *video() const { return fx->windows.displayFrm; }
    PlaybackController &pc() const { return fx->playback(); }
    Ui::TmainFrm &ui() const { return main()->controls(); }
    PlayList &playList() const { return fx->windows.lstFrm->playList(); }
    // Label1 of the main window carries the status text that the tests compare.
    QString status() const { return ui().Label1->text(); }

    void useList(const QStringList &entries) { playList().replaceAll(entries); }

private slots:
    // Written once for the whole class; each test only reads its path through dat().
    void initTestCase() { folder.write(QStringLiteral("AVSEQ01.DAT"), "scripted"); }

    void init()
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        const QString stream = dat();
        // The callback configures each backend the fixture creates. Media in pictures have a
        // picture of that size. Failing media are accepted by PlayMedia and fail afterwards.
        // Refused media make PlayMedia return false, as the tests below show.
        fx = PlayerFixture::withFakes([stream](FakeBackend &backend) {
            backend.pictures.insert(QStringLiteral("/v/clip.mp4"), QSize(320, 240));
            backend.pictures.insert(QStringLiteral("/v/clip.rm"), QSize(320, 240));
            backend.pictures.insert(stream, QSize(352, 240));
            backend.failing.insert(QStringLiteral("/v/broken.mp3"));
            backend.failing.insert(QStringLiteral("/v/broken2.mp3"));
            backend.failing.insert(QStringLiteral("/v/broken3.mp3"));
            backend.refused.insert(QStringLiteral("/v/refused.mp3"));
        });
        // A baseline of advancing through the list without wrapping; tests that need other
        // settings change them after init.
        main()->OrderPlay = true;
        main()->LoopPlay = false;
    }

    void cleanup()
    {
        fx.reset();
        dialogs.reset();
    }

    // Real extensions match in any case, and an rtsp or pnm address selects Real in any case,
    // except for a .cda track. The Video CD stream path selects MCI, but an rtsp .dat address
    // selects Real. .rm2 and a dot inside a folder name stay with WMP, so only the whole last
    // extension counts. An empty path falls back to WMP.
    void mediaKind_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        const struct
        {
            const char *path;
            int kind;
        } rows[] = {
            {"song.mp3", ekWmp},
            {"clip.avi", ekWmp},
            {"film.swf", ekWmp},
            {"Track01.cda", ekWmp},
            {"movie.wmv", ekWmp},
            {"clip.rm", ekReal},
            {"CLIP.RMVB", ekReal},
            {"list.ram", ekReal},
            {"x.ra", ekReal},
            {"tune.vqf", ekReal},
            {"RTSP://host/live", ekReal},
            {"pnm://host/a.mp3", ekReal},
            {"rtsp://host/track.cda", ekWmp},
            {"/media/cdrom/MPEGAV/AVSEQ01.DAT", ekMci},
            {"rtsp://host/x.dat", ekReal},
            {"file.rm2", ekWmp},
            {"/my.music/song", ekWmp},
            {"C:\\my.music\\song", ekWmp},
            {"noextension", ekWmp},
            {"", ekWmp},
            {"http://host/a.rm", ekReal},
            {"mms://host/stream", ekWmp},
        };
        for (const auto &row : rows)
            QTest::newRow(row.path) << QString::fromUtf8(row.path) << row.kind;
    }

    void mediaKind()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QCOMPARE(GetMediaKind(path), kind);
    }

    void playMediaSetsUpTheMedium()
    {
        useList({"/v/a.mp3", "/v/clip.mp4"});
        // The upper-case path still finds /v/clip.mp4 in row 1, so list matching ignores case,
        // while the captions keep the case as given.
        QVERIFY(main()->PlayMedia(QStringLiteral("/V/CLIP.MP4"), QString()));
        QCOMPARE(main()->windowTitle(), QStringLiteral("Velmaris<CLIP.MP4>") + QString(36, ' '));
        QCOMPARE(ui().Panel2->text(), QStringLiteral("Velmaris<CLIP.MP4>"));
        QCOMPARE(video()->windowTitle().trimmed(), QStringLiteral("CLIP.MP4"));
        QCOMPARE(main()->EngineKind, int(ekWmp));
        QVERIFY(main()->Timer1->isActive());
        QVERIFY(main()->Timer4->isActive());
        QCOMPARE(playList().selectedRows(), QList<int>{1});
        QVERIFY(ui().playbtn->isChecked());
        // clip.mp4 has a picture, yet the video window is only due: VideoPending stays set until a
        // poll shows the window, as thePollShowsTheVideoWindowOncePerMedium checks.
        QVERIFY(main()->VideoPending);
        QCOMPARE(status(), QStringLiteral("正在播放"));
    }

    void aRefusedMediumFails()
    {
        // A refused medium gives one message box naming its path, plus the failure status. The
        // video window stays hidden, although CurrentFile already holds the path.
        QVERIFY(!main()->PlayMedia(QStringLiteral("/v/refused.mp3"), QString()));
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("文件:“/v/refused.mp3”\n不是有效的媒体格式文件!")});
        QCOMPARE(status(), QStringLiteral("连接媒体失败"));
        QVERIFY(!video()->isVisible());
        QCOMPARE(video()->CurrentFile, QStringLiteral("/v/refused.mp3"));
    }

    void engineCreationFailureShowsItsBox_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("wmp") << "/v/a.mp3"
                             << "创建WindowsMedia播放线程时出错，你可能未安装WindowsMedia解码器。";
        QTest::newRow("real") << "/v/clip.rm"
                              << "创建RealMedia播放线程时出错，你可能未安装RealMedia解码器。";
        QTest::newRow("mci") << QStringLiteral("AVSEQ01.DAT")
                             << "创建MPEG播放线程时出错，你可能未安装MPEG解码器。";
    }

    void engineCreationFailureShowsItsBox()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        // Replacing fx destroys the fixture that init built. Every backend of the new fixture
        // fails to start, so none of the rows can play.
        fx = PlayerFixture::withFakes([](FakeBackend &backend) { backend.startFails = true; });
        QVERIFY(!main()->PlayMedia(path, QString()));
        // Exactly one box per failed start, whatever the engine.
        QCOMPARE(dialogs->calls.size(), 1);
        QCOMPARE(dialogs->calls.first().caption, QStringLiteral("Velmaris"));
        QCOMPARE(dialogs->calls.first().text, text);
        QCOMPARE(dialogs->calls.first().icon, DialogProvider::BoxIcon::Error);
        QCOMPARE(status(), QStringLiteral("连接媒体失败"));
    }

    void playAdjacent_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("expected"); // empty: nothing new plays

        const QStringList abc{"/v/a.mp3", "/v/b.mp3", "/v/c.mp3"};
        QTest::newRow("next") << abc << "/v/a.mp3" << false << true << "/v/b.mp3";
        QTest::newRow("next wraps with LoopPlay")
            << abc << "/v/c.mp3" << true << true << "/v/a.mp3";
        QTest::newRow("next at the end without LoopPlay")
            << abc << "/v/c.mp3" << false << true << "";
        QTest::newRow("one entry does not wrap")
            << QStringList{"/v/a.mp3"} << "/v/a.mp3" << true << true << "";
        // /v/A.MP3 in row 2 also matches the current medium when case is ignored, but the search
        // stops at row 0. Next therefore plays row 1 rather than row 3.
        QTest::newRow("first occurrence decides")
            << QStringList{"/v/a.mp3", "/v/b.mp3", "/v/A.MP3", "/v/c.mp3"} << "/v/a.mp3" << false
            << true << "/v/b.mp3";
        QTest::newRow("previous") << abc << "/v/b.mp3" << false << false << "/v/a.mp3";
        // Previous at row 0 replays row 0, whereas next at the last row without LoopPlay plays
        // nothing.
        QTest::newRow("previous at the first plays it again")
            << abc << "/v/a.mp3" << false << false << "/v/a.mp3";
        QTest::newRow("previous of a medium not in the list")
            << abc << "/v/other.mp3" << false << false << "";
        // A medium outside the list has no previous, but next starts the list at row 0.
        QTest::newRow("next of a medium not in the list")
            << abc << "/v/other.mp3" << false << true << "/v/a.mp3";
    }

    void playAdjacent()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, current);
        QFETCH(bool, loop);
        QFETCH(bool, forward);
        QFETCH(QString, expected);
        useList(list);
        main()->LoopPlay = loop;
        QVERIFY(main()->PlayMedia(current, QString()));
        FakeBackend *wmp = fx->fake(ekWmp);
        // Cleared after the start, so only the loads caused by the button are compared.
        wmp->requests.clear();
        (forward ? ui().nextbtn : ui().prevbtn)->click();
        const QStringList loads = wmp->requests.filter(QStringLiteral("load "));
        QCOMPARE(loads, expected.isEmpty() ? QStringList() : QStringList{"load " + expected});
    }

    void nothingAdvancesAfterTheStopCommand()
    {
        useList({"/v/a.mp3", "/v/b.mp3"});
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        // After the stop command, neither the buttons nor a direct tick of the video window's
        // advance timer moves to another medium.
        ui().stopbtn->click();
        ui().nextbtn->click();
        ui().prevbtn->click();
        QCOMPARE(video()->CurrentFile, QStringLiteral("/v/a.mp3"));
        video()->Timer1Timer();
        QCOMPARE(video()->CurrentFile, QStringLiteral("/v/a.mp3"));
    }

    void stopPausesAndPlayResumes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("engineKind");
        QTest::newRow("wmp") << "/v/a.mp3" << int(ekWmp);
        QTest::newRow("real") << "/v/clip.rm" << int(ekReal);
        QTest::newRow("mci") << QStringLiteral("AVSEQ01.DAT") << int(ekMci);
    }

    void stopPausesAndPlayResumes()
    {
        QFETCH(QString, path);
        QFETCH(int, engineKind);
        if (engineKind == ekMci)
            path = dat();
        QVERIFY(main()->PlayMedia(path, QString()));
        QVERIFY(pc().IsPlaying());
        // The stop button pauses rather than unloads: the backend is Paused, and play resumes the
        // same medium, unlike StopPlayback in stopPlaybackUnloads.
        TmainFrm::pressButton(ui().stopbtn);
        QVERIFY(!pc().IsPlaying());
        QVERIFY(main()->UserStopped);
        QCOMPARE(fx->fake(engineKind)->state(), MediaBackend::State::Paused);
        const QString paused = QStringLiteral("已暂停");
        // For MCI, the paused text is expected only after the notify handler has run, so the test
        // calls it by hand.
        if (engineKind == ekMci)
            video()->MediaPlayer1Notify();
        QCOMPARE(status(), paused);
        TmainFrm::pressButton(ui().playbtn);
        QVERIFY(pc().IsPlaying());
        QVERIFY(!main()->UserStopped);
    }

    void stopTwiceOnMciResumes()
    {
        QVERIFY(main()->PlayMedia(dat(), QString()));
        ui().stopbtn->click();
        QCOMPARE(video()->MediaPlayer1->Mode(), int(MciEngine::mpPaused));
        // On MCI, a second stop resumes play instead of leaving the medium paused.
        ui().stopbtn->click();
        QCOMPARE(video()->MediaPlayer1->Mode(), int(MciEngine::mpPlaying));
    }

    void backAndStep_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("expected"); // -1: the button is disabled, nothing moves
        // The rows imply a step of 10 on a medium of length 100. Forward, 85 goes to 95 and 90
        // reaches exactly 100, while from 95 the step would pass the end, so the button disables.
        // Back, 50.7 lands on the whole value 40, and from 5 the step would go below 0.
        QTest::newRow("step at 95 of 100") << true << 95.0 << -1.0;
        QTest::newRow("step at 85 of 100") << true << 85.0 << 95.0;
        QTest::newRow("step at 90 of 100") << true << 90.0 << 100.0;
        QTest::newRow("back at 5 of 100") << false << 5.0 << -1.0;
        QTest::newRow("back at 50.7 of 100") << false << 50.7 << 40.0;
    }

    void backAndStep()
    {
        QFETCH(bool, forward);
        QFETCH(double, position);
        QFETCH(double, expected);
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        FakeBackend *wmp = fx->fake(ekWmp);
        wmp->setPositionTo(position);
        QAbstractButton *button = forward ? ui().stepbtn : ui().backbtn;
        // Enabled first so that the click reaches the handler whatever state the start left the
        // button in; the handler's own verdict then shows in isEnabled.
        button->setEnabled(true);
        button->click();
        if (expected < 0) {
            QVERIFY(!button->isEnabled());
            QCOMPARE(wmp->position(), position);
        } else {
            QVERIFY(button->isEnabled());
            QCOMPARE(wmp->position(), expected);
            // A step or back that moves the position also leaves the medium playing.
            QVERIFY(pc().IsPlaying());
        }
    }

    void fastAndPlayRates()
    {
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        // playSettingsChanged fires once per rate change: once for fast and once for play.
        QSignalSpy refreshed(&pc(), &PlaybackController::playSettingsChanged);
        TmainFrm::pressButton(ui().fastbtn);
        // Fast doubles the rate in both the engine's settings and the backend's speed; play
        // restores 1.0.
        QCOMPARE(video()->Velmaris1->settings().rate(), 2.0);
        QCOMPARE(fx->fake(ekWmp)->speed(), 2.0);
        TmainFrm::pressButton(ui().playbtn);
        QCOMPARE(video()->Velmaris1->settings().rate(), 1.0);
        QCOMPARE(refreshed.size(), 2);
    }

    void mciSpeedFollowsTheButtons()
    {
        QVERIFY(main()->PlayMedia(dat(), QString()));
        TmainFrm::pressButton(ui().fastbtn);
        // The MCI engine follows the same buttons through its backend speed.
        QCOMPARE(fx->fake(ekMci)->speed(), 2.0);
        TmainFrm::pressButton(ui().playbtn);
        QCOMPARE(fx->fake(ekMci)->speed(), 1.0);
    }

    void repeatCountIsNotCarriedToAnotherEngine()
    {
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/clip.rm"), QString()));
        emit ui().LoopImage->clicked();
        // The repeat picture sets LoopCount to 100 and sets the Real backend's play count with it.
        QCOMPARE(main()->LoopCount, 100);
        QCOMPARE(ui().LoopImage->toolTip(), QStringLiteral("重复播放"));
        QCOMPARE(fx->fake(ekReal)->playCount, 100);
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        // The count is not carried over to the WMP medium started next: its backend keeps 1 and
        // receives no count request at all.
        QCOMPARE(fx->fake(ekWmp)->playCount, 1);
        QVERIFY(fx->fake(ekWmp)->requests.filter(QStringLiteral("count")).isEmpty());
        emit ui().LoopImage->clicked();
        // Clicking again switches to single play, which is sent to the WMP backend as a count of
        // 1.
        QCOMPARE(ui().LoopImage->toolTip(), QStringLiteral("单次播放"));
        QCOMPARE(fx->fake(ekWmp)->playCount, 1);
        QVERIFY(!fx->fake(ekWmp)->requests.filter(QStringLiteral("count 1")).isEmpty());
    }

    void theEndArmsTheAdvance_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("engineKind");
        QTest::addColumn<QString>("endStatus");
        QTest::newRow("wmp") << "/v/a.mp3" << int(ekWmp) << "已停止";
        QTest::newRow("real") << "/v/clip.rm" << int(ekReal) << "已停止";
        QTest::newRow("mci") << QStringLiteral("AVSEQ01.DAT") << int(ekMci) << "已停止";
    }

    void theEndArmsTheAdvance()
    {
        QFETCH(QString, path);
        QFETCH(int, engineKind);
        QFETCH(QString, endStatus);
        if (engineKind == ekMci)
            path = dat();
        useList({path, "/v/next.mp3"});
        QVERIFY(main()->PlayMedia(path, QString()));
        // The video window's Timer1 is the advance. It is idle during play, armed by the end of
        // the medium, and stopped again once the next entry loads.
        QVERIFY(!video()->Timer1->isActive());
        fx->fake(engineKind)->reachEnd();
        QVERIFY(video()->Timer1->isActive());
        QCOMPARE(status(), endStatus);
        QTRY_COMPARE_WITH_TIMEOUT(video()->CurrentFile, QStringLiteral("/v/next.mp3"), 1000);
        QVERIFY(!video()->Timer1->isActive());
    }

    void withoutOrderPlayTheMediumStaysStopped()
    {
        main()->OrderPlay = false;
        useList({"/v/a.mp3", "/v/b.mp3"});
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        fx->fake(ekWmp)->reachEnd();
        QTest::qWait(250);
        // With OrderPlay off, the ended medium is still current 250 ms after its end.
        QCOMPARE(video()->CurrentFile, QStringLiteral("/v/a.mp3"));
    }

    void anUnopenableMediumIsSkipped_data()
    {
        QTest::addColumn<QStringList>("before");
        // before lists the media started first. reachedByTheAdvance makes the end of the last of
        // them, or that medium's own failure, lead to /v/broken.mp3 instead of a direct PlayMedia
        // call.
        QTest::addColumn<bool>("reachedByTheAdvance");
        QTest::newRow("first medium") << QStringList() << false;
        // The failure comes while the stop of the medium before still holds the advance back.
        QTest::newRow("after another medium") << QStringList{"/v/a.mp3"} << false;
        QTest::newRow("after another failure") << QStringList{"/v/broken2.mp3"} << false;
        // ... and the advance that started it stops its timer after the start.
        QTest::newRow("reached by the advance") << QStringList{"/v/a.mp3"} << true;
        QTest::newRow("two in a row by the advance") << QStringList{"/v/broken2.mp3"} << true;
    }

    void anUnopenableMediumIsSkipped()
    {
        QFETCH(QStringList, before);
        QFETCH(bool, reachedByTheAdvance);
        // The list always puts /v/b.mp3 right after /v/broken.mp3, so the skip past the failure
        // must land there.
        useList(before + QStringList{"/v/broken.mp3", "/v/b.mp3"});
        for (const QString &path : before)
            main()->PlayMedia(path, QString());
        if (reachedByTheAdvance) {
            // A broken last medium already moves on through its own failure, so only a good one
            // needs its end reached.
            if (!before.last().contains(QLatin1String("broken")))
                fx->fake(ekWmp)->reachEnd();
            QTRY_COMPARE_WITH_TIMEOUT(video()->CurrentFile, QStringLiteral("/v/broken.mp3"), 1000);
        } else {
            // PlayMedia returns true for a failing medium; the failure comes later, so the status
            // and the skip are awaited.
            QVERIFY(main()->PlayMedia(QStringLiteral("/v/broken.mp3"), QString()));
        }
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("连接媒体失败"), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(video()->CurrentFile, QStringLiteral("/v/b.mp3"), 1000);
    }

    // With the repeat on, a list none of whose entries opens goes round once and then rests.
    void aListOfUnopenableMediaStopsAfterOneRound()
    {
        main()->LoopPlay = true;
        useList({"/v/broken.mp3", "/v/broken2.mp3", "/v/broken3.mp3"});
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/broken.mp3"), QString()));
        FakeBackend *wmp = fx->fake(ekWmp);
        QTRY_COMPARE_WITH_TIMEOUT(video()->CurrentFile, QStringLiteral("/v/broken3.mp3"), 1000);
        // After broken3 the list has been tried once. The advance timer stops, and the 300 ms wait
        // shows no fourth load, so the round is not repeated even though LoopPlay is on.
        QTRY_VERIFY_WITH_TIMEOUT(!video()->Timer1->isActive(), 1000);
        QTest::qWait(300);
        QCOMPARE(wmp->requests.filter(QStringLiteral("load ")).size(), 3);
        QCOMPARE(status(), QStringLiteral("连接媒体失败"));
        // The next command still tries again.
        pc().nextbtnClick();
        // The explicit next wraps from broken3 back to row 0 even after the round has ended.
        QCOMPARE(video()->CurrentFile, QStringLiteral("/v/broken.mp3"));
    }

    // Failures of an earlier list do not count against a new one: its good entry is reached.
    void aNewListStartsANewRoundOfAttempts()
    {
        main()->LoopPlay = true;
        useList({"/v/broken.mp3", "/v/broken2.mp3"});
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/broken.mp3"), QString()));
        // The first list's round ends before the new list is loaded. The skip from broken3 must
        // still go on to b.mp3, so the earlier failures are not counted against the new list.
        QTRY_VERIFY_WITH_TIMEOUT(!video()->Timer1->isActive(), 1000);
        QTest::qWait(300);
        useList({"/v/broken3.mp3", "/v/b.mp3"});
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/broken3.mp3"), QString()));
        QTRY_COMPARE_WITH_TIMEOUT(video()->CurrentFile, QStringLiteral("/v/b.mp3"), 1000);
    }

    void theLibraryAdvancesOnlyInSongViews_data()
    {
        QTest::addColumn<int>("listMode");
        QTest::addColumn<bool>("advances");
        QTest::newRow("play list") << 0 << true;
        // Only mode 0 advances. In the other modes shown, the advance timer stays armed instead of
        // being stopped by a load, which the last check expresses with !=.
        QTest::newRow("films") << 23 << false;
        QTest::newRow("television region") << 201 << false;
    }

    void theLibraryAdvancesOnlyInSongViews()
    {
        QFETCH(int, listMode);
        QFETCH(bool, advances);
        useList({"/v/a.mp3", "/v/b.mp3"});
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        // Set after the start, so the medium itself started from the play list and only the
        // advance sees the other mode.
        fx->windows.lstFrm->ListMode = listMode;
        fx->fake(ekWmp)->reachEnd();
        QTest::qWait(250);
        QCOMPARE(video()->CurrentFile == QStringLiteral("/v/b.mp3"), advances);
        QVERIFY(video()->Timer1->isActive() != advances);
    }

    void anEntryAppendedAfterTheLastEndStartsAtOnce()
    {
        useList({"/v/a.mp3"});
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        fx->fake(ekWmp)->reachEnd();
        // With one entry and no LoopPlay, the end leaves the timer armed with nothing to play, so
        // an entry appended later is started by that timer within 500 ms.
        QTest::qWait(250);
        QVERIFY(video()->Timer1->isActive());
        QCOMPARE(video()->CurrentFile, QStringLiteral("/v/a.mp3"));
        playList().append(QStringLiteral("/v/late.mp3"));
        QTRY_COMPARE_WITH_TIMEOUT(video()->CurrentFile, QStringLiteral("/v/late.mp3"), 500);
    }

    void thePauseOfTheStopCommandDisarms()
    {
        useList({"/v/a.mp3", "/v/b.mp3"});
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        fx->fake(ekWmp)->reachEnd();
        QVERIFY(video()->Timer1->isActive());
        // The backend plays again outside the player; the pause of the stop command must still
        // disarm the pending advance.
        fx->fake(ekWmp)->play();
        ui().stopbtn->click();
        QVERIFY(!video()->Timer1->isActive());
    }

    void realStateTexts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        // The index is the Real state number, 0 to 7; states 0, 1 and 7 share one text.
        const char *texts[] = {"已停止", "已停止",      "正在缓冲...", "正在播放",
                               "已暂停", "正在搜索...", "暂停",        "已停止"};
        for (int state = 0; state <= 7; ++state)
            QTest::addRow("%d", state) << state << QString::fromUtf8(texts[state]);
    }

    void realStateTexts()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        // Preset to x, so a state that left the label alone would fail the compare.
        main()->setStatusText(QStringLiteral("x"));
        video()->RealPlayer1StateChange(0, state);
        QCOMPARE(status(), text);
    }

    void thePollShowsTheVideoWindowOncePerMedium()
    {
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/clip.mp4"), QString()));
        QVERIFY(!video()->isVisible());
        // pc().Timer1Timer is the poll. The first poll after a medium with a picture shows the
        // window and clears VideoPending; 1:40 matches the WMP length of 100 in seconds.
        pc().Timer1Timer();
        QVERIFY(video()->isVisible());
        QVERIFY(!main()->VideoPending);
        QCOMPARE(ui().Label2->text(), QStringLiteral("0:00/1:40"));
        QCOMPARE(video()->MediaLength, 100);

        // Started without the automatic window, a medium without a picture hides it.
        main()->AutoVideo = false;
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/b.mp3"), QString()));
        main()->AutoVideo = true;
        // Without AutoVideo nothing is pending from the start, and the poll hides the window for a
        // medium without a picture.
        QVERIFY(!main()->VideoPending);
        pc().Timer1Timer();
        QVERIFY(!video()->isVisible());

        // An audio medium keeps the window as it was while its picture is awaited.
        video()->show();
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        pc().Timer1Timer();
        pc().Timer1Timer();
        QVERIFY(video()->isVisible());
        QVERIFY(main()->VideoPending);
    }

    void thePollWritesTimesInEachEnginesUnit()
    {
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/clip.rm"), QString()));
        // Real positions are in milliseconds: 65.4 s becomes MediaPosition 65400, and the bar runs
        // from 0 to 100000, while the label truncates to 1:05.
        fx->fake(ekReal)->setPositionTo(65.4);
        pc().Timer1Timer();
        QCOMPARE(ui().Label2->text(), QStringLiteral("1:05/1:40"));
        QCOMPARE(video()->MediaPosition, 65400);
        QCOMPARE(video()->MediaLength, 100000);
        QCOMPARE(ui().TrackBar2->maximum(), 100000);
        QCOMPARE(ui().TrackBar2->value(), 65400);
    }

    void aWmpMediumWithoutPositionTextShowsZero_data()
    {
        QTest::addColumn<bool>("toTheEnd");
        QTest::newRow("stop command") << false;
        QTest::newRow("end of the medium") << true;
    }

    // The time text and the bar agree: both stand at the start.
    void aWmpMediumWithoutPositionTextShowsZero()
    {
        QFETCH(bool, toTheEnd);
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        // 42 seconds on a 100-second medium reads 0:42 of 1:40 before the stop or the end.
        fx->fake(ekWmp)->setPositionTo(42);
        pc().Timer1Timer();
        QCOMPARE(ui().Label2->text(), QStringLiteral("0:42/1:40"));
        QCOMPARE(ui().TrackBar2->value(), 42);
        if (toTheEnd)
            fx->fake(ekWmp)->reachEnd();
        else
            video()->Velmaris1->controls().stop();
        pc().Timer1Timer();
        QCOMPARE(ui().Label2->text(), QStringLiteral("0:00/1:40"));
        QCOMPARE(ui().TrackBar2->value(), 0);
    }

    void theBarSeeksOnlyWhenTheUserWorksIt()
    {
        main()->show();
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        pc().Timer1Timer();
        FakeBackend *wmp = fx->fake(ekWmp);
        wmp->requests.clear();
        ui().TrackBar2->clearFocus();
        ui().TrackBar2->setValue(30); // not focused: a poll's move
        QVERIFY(wmp->requests.filter(QStringLiteral("seek")).isEmpty());
        ui().stopbtn->click();
        ui().TrackBar2->setFocus();
        // The window must be active before the bar can take the focus, which arrives through
        // events and is therefore polled.
        QApplication::setActiveWindow(main());
        QTRY_VERIFY(ui().TrackBar2->hasFocus());
        // The stop paused the medium; this user seek with the focused bar moves it to 40 and also
        // resumes play.
        ui().TrackBar2->setValue(40);
        QCOMPARE(wmp->position(), 40.0);
        QVERIFY(pc().IsPlaying());

        QTest::keyPress(ui().TrackBar2, Qt::Key_Shift);
        // While Shift is held on the bar, polls leave the bar at 40 even though the backend is at
        // 55; after release, the next poll catches up.
        QVERIFY(pc().SeekKeyHeld);
        wmp->setPositionTo(55);
        pc().Timer1Timer();
        QCOMPARE(ui().TrackBar2->value(), 40);
        QTest::keyRelease(ui().TrackBar2, Qt::Key_Shift);
        QVERIFY(!pc().SeekKeyHeld);
        pc().Timer1Timer();
        QCOMPARE(ui().TrackBar2->value(), 55);
    }

    // After a seek with the bar the bar keeps the focus; the next medium's shorter length
    // must not move the bar as if the user had, seeking the new medium to its end.
    void aShorterMediumAfterASeekWithTheBarPlaysFromItsStart()
    {
        main()->show();
        QApplication::setActiveWindow(main());
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/long.mp3"), QString()));
        FakeBackend *wmp = fx->fake(ekWmp);
        // The short medium is given length 10 before it loads.
        wmp->lengths.insert(QStringLiteral("/v/short.mp3"), 10);
        pc().Timer1Timer();
        ui().TrackBar2->setFocus();
        QTRY_VERIFY(ui().TrackBar2->hasFocus());
        ui().TrackBar2->setValue(80);
        QCOMPARE(wmp->position(), 80.0);
        pc().Timer1Timer();
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/short.mp3"), QString()));
        wmp->requests.clear();
        pc().Timer1Timer();
        // The poll after the switch sets the maximum to 10 without seeking, so the position and
        // the bar both read 0.
        QCOMPARE(wmp->requests.filter(QStringLiteral("seek")), QStringList());
        QCOMPARE(wmp->position(), 0.0);
        QCOMPARE(ui().TrackBar2->value(), 0);
        QCOMPARE(ui().TrackBar2->maximum(), 10);
    }

    // A medium double-clicked in the list while another is being started: the click waits in
    // the queue until the start is over (nothing runs inside it), then the newer medium
    // replaces the one still opening, whose late answer changes nothing.
    void aDoubleClickDuringAnOpenWins_data()
    {
        QTest::addColumn<bool>("whileOpening");
        QTest::newRow("queued before the start") << false;
        QTest::newRow("while the engine opens it") << true;
    }

    void aDoubleClickDuringAnOpenWins()
    {
        QFETCH(bool, whileOpening);
        useList({"/v/a.mp3", "/v/b.mp3", "/v/c.mp3"});
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/c.mp3"), QString()));
        FakeBackend *wmp = fx->fake(ekWmp);
        // a.mp3 stays opening until finishOpening, which the test calls only after b.mp3 has taken
        // over.
        wmp->slow.insert(QStringLiteral("/v/a.mp3"));
        auto doubleClickOnB = [this] {
            playList().setCurrentIndex(1);
            fx->windows.lstFrm->ListBox1DblClick();
        };
        // A zero-delay single shot runs only when the event loop turns again. In this row, the
        // click is queued before PlayMedia starts and runs after it returns; in the other row, it
        // is queued while a.mp3 is still opening. The QTRY wait turns the loop.
        if (!whileOpening)
            QTimer::singleShot(0, this, doubleClickOnB);
        wmp->requests.clear();
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        QCOMPARE(video()->CurrentFile, QStringLiteral("/v/a.mp3"));
        QVERIFY(wmp->opening());
        if (whileOpening)
            QTimer::singleShot(0, this, doubleClickOnB);
        QTRY_COMPARE_WITH_TIMEOUT(video()->CurrentFile, QStringLiteral("/v/b.mp3"), 1000);
        // The late answer for a.mp3 arrives after b.mp3 has loaded; the checks below show that the
        // caption, selection, status and timers all still belong to b.mp3.
        wmp->finishOpening();
        QCOMPARE(wmp->requests.filter(QStringLiteral("load ")),
                 QStringList({"load /v/a.mp3", "load /v/b.mp3"}));
        QCOMPARE(ui().Panel2->text(), QStringLiteral("Velmaris<b.mp3>"));
        QCOMPARE(playList().selectedRows(), QList<int>{1});
        QCOMPARE(status(), QStringLiteral("正在播放"));
        QVERIFY(!main()->Stopped);
        QVERIFY(main()->Timer1->isActive());
        QVERIFY(pc().IsPlaying());
    }

    // Next or previous while the medium is still opening moves on from that medium.
    void nextOrPreviousDuringAnOpen_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next") << true << "/v/c.mp3";
        QTest::newRow("previous") << false << "/v/a.mp3";
    }

    void nextOrPreviousDuringAnOpen()
    {
        QFETCH(bool, forward);
        QFETCH(QString, expected);
        useList({"/v/a.mp3", "/v/b.mp3", "/v/c.mp3"});
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        FakeBackend *wmp = fx->fake(ekWmp);
        wmp->slow.insert(QStringLiteral("/v/b.mp3"));
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/b.mp3"), QString()));
        QVERIFY(wmp->opening());
        // b.mp3 is still opening, yet next and previous count from it: next gives c.mp3, previous
        // gives a.mp3, and the advance timer stays off.
        forward ? pc().nextbtnClick() : pc().prevbtnClick();
        QCOMPARE(video()->CurrentFile, expected);
        QCOMPARE(status(), QStringLiteral("正在播放"));
        QVERIFY(pc().IsPlaying());
        QVERIFY(!video()->Timer1->isActive());
    }

    // Ten presses in a row, each while the medium before is still opening (some of which would
    // fail): the player ends on the medium ten steps on, and nothing of the media passed over
    // reaches the status or the advance.
    void tenStepsInARowDuringOpens_data()
    {
        // The entries run from song0 to broken11, with every third one broken (indices 2, 5, 8 and
        // 11). Ten steps forward from 0 end on 10, and ten steps back from 11 end on 1. With
        // LoopPlay, forward from 8 gives 8 + 10 = 18, which wraps to 6.
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<int>("expected");
        QTest::newRow("next") << 0 << true << false << 10;
        QTest::newRow("previous") << 11 << false << false << 1;
        QTest::newRow("next round the end") << 8 << true << true << 6;
    }

    void tenStepsInARowDuringOpens()
    {
        QFETCH(int, from);
        QFETCH(bool, forward);
        QFETCH(bool, loop);
        QFETCH(int, expected);
        main()->LoopPlay = loop;
        QStringList entries;
        for (int i = 0; i < 12; ++i)
            entries.append(QStringLiteral("/v/%1%2.mp3")
                               .arg(i % 3 == 2 ? QStringLiteral("broken") : QStringLiteral("song"))
                               .arg(i));
        useList(entries);
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/other.mp3"), QString()));
        FakeBackend *wmp = fx->fake(ekWmp);
        for (const QString &entry : entries) {
            wmp->slow.insert(entry);
            if (entry.contains(QLatin1String("broken")))
                wmp->failing.insert(entry);
        }
        main()->PlayMedia(entries.at(from), QString());
        // Cleared after the start at from, so exactly one load per press remains, 10 in all.
        wmp->requests.clear();
        for (int press = 0; press < 10; ++press) {
            QTimer::singleShot(0, this, [this, forward] {
                // Each press first checks that an open is still in progress, so every one of the
                // ten lands during an open.
                QVERIFY(fx->fake(ekWmp)->opening());
                (forward ? ui().nextbtn : ui().prevbtn)->click();
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(wmp->requests.filter(QStringLiteral("load ")).size(), 10, 1000);
        QCOMPARE(video()->CurrentFile, entries.at(expected));
        // Slow mode is ended and the last open finished. The status must then show playing, and
        // 300 ms later no skipped broken entry may have moved the player or armed the advance.
        wmp->slow.clear();
        wmp->finishOpening();
        QCOMPARE(status(), QStringLiteral("正在播放"));
        QTest::qWait(300);
        QCOMPARE(video()->CurrentFile, entries.at(expected));
        QCOMPARE(playList().selectedRows(), QList<int>{expected});
        QVERIFY(!video()->Timer1->isActive());
        QVERIFY(pc().IsPlaying());
    }

    void theTrayHintFollowsTheMainWindow()
    {
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        // With the main window marked hidden, the poll writes the time and file into the tray
        // tooltip; marked shown, it restores the fixed text.
        main()->MainFormShown = false;
        pc().Timer1Timer();
        QCOMPARE(main()->TrayIcon1->toolTip(), QStringLiteral("Velmaris[0:00/1:40]<a.mp3>"));
        main()->MainFormShown = true;
        pc().Timer1Timer();
        QCOMPARE(main()->TrayIcon1->toolTip(), QStringLiteral("多功能媒体播放器 Velmaris"));
    }

    void theToggleReadsTheEngineFirst()
    {
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/clip.mp4"), QString()));
        pc().Timer1Timer();
        ui().fullscrnbtn->click();
        QVERIFY(main()->FullScreen);
        QVERIFY(video()->Velmaris1->fullScreen());
        // In full screen, the engine's view lives in a separate top-level window, not in the video
        // window.
        QWidget *full = video()->Velmaris1->view()->window();
        QVERIFY(full != video());
        // The engine's full-screen window closed by the window system: the engine has left
        // full screen without the player knowing.
        full->close();
        QVERIFY(!video()->Velmaris1->fullScreen());
        QCOMPARE(video()->Velmaris1->view()->parentWidget(), video());
        QVERIFY(main()->FullScreen);
        // The toggle asks the engine first. The engine is out of full screen although FullScreen
        // is still set, so this click enters full screen again rather than leaving it; only the
        // next click leaves.
        ui().fullscrnbtn->click();
        QVERIFY(main()->FullScreen);
        QVERIFY(video()->Velmaris1->fullScreen());
        ui().fullscrnbtn->click();
        QVERIFY(!main()->FullScreen);
        QVERIFY(!video()->Velmaris1->fullScreen());
    }

    void theToggleWithoutAMediumOnlySetsTheState()
    {
        // Without a medium, neither the full-screen window nor the video window appears; only the
        // flag changes.
        ui().fullscrnbtn->click();
        QVERIFY(main()->FullScreen);
        QVERIFY(!fx->windows.ScrFrm->isVisible());
        QVERIFY(!video()->isVisible());
    }

    void mciFullScreenMovesThePicture()
    {
        QVERIFY(main()->PlayMedia(dat(), QString()));
        QVERIFY(video()->isVisible());
        // MCI paints into a host widget. Full screen moves its display to ScrFrm, which also
        // becomes VideoHost, and Escape there moves it back and clears FullScreen.
        QCOMPARE(video()->MediaPlayer1->Display(), video());
        ui().fullscrnbtn->click();
        TScrFrm *screen = fx->windows.ScrFrm;
        QVERIFY(screen->isVisible());
        QVERIFY(!video()->isVisible());
        QCOMPARE(video()->MediaPlayer1->Display(), screen);
        QCOMPARE(main()->VideoHost, screen);
        QTest::keyClick(screen, Qt::Key_Escape);
        QVERIFY(!screen->isVisible());
        QVERIFY(video()->isVisible());
        QVERIFY(!main()->FullScreen);
        QCOMPARE(video()->MediaPlayer1->Display(), video());

        // In full screen, a medium of another engine hides the window and keeps the state.
        ui().fullscrnbtn->click();
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/clip.mp4"), QString()));
        QVERIFY(!screen->isVisible());
        QVERIFY(main()->FullScreen);
    }

    void theFullScreenWindowRaisesTheMainWindowEveryOtherClick()
    {
        TScrFrm *screen = fx->windows.ScrFrm;
        // MainRaised flips on each click, so every second click raises the main window.
        QTest::mouseClick(screen, Qt::LeftButton);
        QVERIFY(screen->MainRaised);
        QTest::mouseClick(screen, Qt::LeftButton);
        QVERIFY(!screen->MainRaised);
    }

    void closingTheVideoWindowPauses()
    {
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/clip.mp4"), QString()));
        pc().Timer1Timer();
        QVERIFY(video()->isVisible());
        // Closing the video window does not unload the medium; the engine is left paused.
        video()->close();
        QVERIFY(!video()->isVisible());
        QCOMPARE(video()->Velmaris1->playState(), int(WmpEngine::psPaused));
    }

    void videoPictureTogglesTheWindow()
    {
        // Each click of the picture toggles the video window and switches its tooltip between two
        // texts.
        emit ui().videoImage->clicked();
        QVERIFY(video()->isVisible());
        QCOMPARE(ui().videoImage->toolTip(), QStringLiteral("显示视频"));
        emit ui().videoImage->clicked();
        QVERIFY(!video()->isVisible());
        QCOMPARE(ui().videoImage->toolTip(), QStringLiteral("隐藏视频"));
    }

    void theOpenCommandReplacesTheList()
    {
        // One queued answer of three files serves the open dialog that SpeedButton3 shows; the
        // three files replace the list, and the first one starts.
        dialogs->openAnswers.enqueue({"/v/a.mp3", "/v/b.mp3", "/v/c.mp3"});
        ui().SpeedButton3->click();
        QCOMPARE(dialogs->calls.first().caption, QStringLiteral("打开并播放"));
        QCOMPARE(dialogs->calls.first().filterIndex, 4); // "所有媒体文件"
        // The filter is a sequence of description|pattern pairs, so 10 parts make five filters.
        // Part 7 is the pattern half of the fourth pair, and its patterns, separated by ';',
        // include *.mp4.
        const QStringList filter = dialogs->calls.first().text.split(QLatin1Char('|'));
        QCOMPARE(filter.size(), 10);
        QVERIFY(filter.at(7).split(QLatin1Char(';')).contains(QStringLiteral("*.mp4")));
        QCOMPARE(playList().entries(), (QStringList{"/v/a.mp3", "/v/b.mp3", "/v/c.mp3"}));
        QCOMPARE(video()->CurrentFile, QStringLiteral("/v/a.mp3"));
        // Each play-content menu makes its entries as it opens.
        for (QMenu *menu : {main()->menus().playMenu, main()->menus().mplayMenu}) {
            emit menu->aboutToShow();
            // Three actions, matching the three entries just opened.
            QCOMPARE(menu->actions().size(), 3);
        }
    }

    void playWithNothingLoadedStartsTheCurrentEntry()
    {
        useList({"/v/a.mp3", "/v/b.mp3"});
        // Play with no medium loaded starts the list's current entry, row 1, not the first entry.
        playList().setCurrentIndex(1);
        ui().playbtn->click();
        QCOMPARE(video()->CurrentFile, QStringLiteral("/v/b.mp3"));
    }

    void stopPlaybackUnloads()
    {
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        // Unlike the stop button, StopPlayback empties the backend and stops Timer1, yet
        // CurrentFile still names the last medium.
        main()->StopPlayback();
        QVERIFY(main()->Stopped);
        QVERIFY(!main()->Timer1->isActive());
        QCOMPARE(fx->fake(ekWmp)->state(), MediaBackend::State::Empty);
        QCOMPARE(status(), QStringLiteral("已停止"));
        QCOMPARE(video()->CurrentFile, QStringLiteral("/v/a.mp3"));
    }

    void channelModes()
    {
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        // Karaoke on the Windows Media kind too: the left channel on both speakers, not a
        // silent right speaker.
        main()->SetChannelMode(-1);
        QCOMPARE(fx->fake(ekWmp)->channelSource, MediaBackend::ChannelSource::LeftOnly);
        // Both gains stay at 1.0, so the right speaker gets the left channel at full level.
        QCOMPARE(fx->fake(ekWmp)->rightGain, 1.0);
        QCOMPARE(fx->fake(ekWmp)->leftGain, 1.0);
        QVERIFY(main()->PlayMedia(dat(), QString()));
        // The MCI engine takes the other modes: 1 routes the right channel, and 0 restores stereo.
        main()->SetChannelMode(1);
        QCOMPARE(fx->fake(ekMci)->channelSource, MediaBackend::ChannelSource::RightOnly);
        main()->SetChannelMode(0);
        QCOMPARE(fx->fake(ekMci)->channelSource, MediaBackend::ChannelSource::Stereo);
    }

    void subtitles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("accepted");
        // Only an .smi suffix is accepted, in any case. .smil, .srt and no suffix are turned away
        // with one message, and no subtitle file is set.
        QTest::newRow("smi") << "/v/movie.smi" << true;
        QTest::newRow("SMI") << "/v/MOVIE.SMI" << true;
        QTest::newRow("smil") << "/v/movie.smil" << false;
        QTest::newRow("srt") << "/v/movie.srt" << false;
        QTest::newRow("none") << "/v/movie" << false;
    }

    void subtitles()
    {
        QFETCH(QString, file);
        QFETCH(bool, accepted);
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/clip.mp4"), QString()));
        dialogs->openAnswers.enqueue({file});
        // N24 takes the queued file as its open answer.
        main()->menus().N24->trigger();
        QCOMPARE(fx->fake(ekWmp)->subtitleFile, accepted ? file : QString());
        QCOMPARE(dialogs->messages(),
                 accepted
                     ? QStringList()
                     : QStringList{QStringLiteral("非通用字幕文件,请使用该媒体的专用字幕软件!")});
    }
};

QTEST_MAIN(ControllerTest)
#include "ControllerTest.moc"
