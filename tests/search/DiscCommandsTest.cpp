/*
 * Drives DiscHandling with scripted dialogs, a fake media host and fake drives, and checks what
 * the host and dialogs saw. Each test builds a fresh Rig, sets up drives or host state, then calls
 * DiscHandling's click and timer handlers directly. Where a handler finishes its work later, the
 * test waits on the matching done signal or polls with QTRY. The scan tick and the drive-reading
 * tick are the two timers handed to DiscHandling, and the tests check which of them each command
 * leaves running.
 */
#include "FakeDrives.h"
#include "FakeMediaHost.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "TreeBuilder.h"
#include "search/DiscHandling.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The disc commands over folders presented as drives: play disc, the automatic scan and its
// signature, eject with its question, faces and hints.
class DiscCommandsTest : public QObject
{
    Q_OBJECT

private:
    // Members are built in declaration order, so the host, drives and timers exist before disc,
    // which is given them, and are destroyed after it.
    struct Rig
    {
        ScriptedDialogs dialogs;
        FakeMediaHost host;
        FakeDrives drives;
        QTimer timer2, timer3;
        DiscHandling disc{host, drives, &timer2, &timer3};

        // Runs one scan tick and waits for its finding to be acted on.
        bool scan()
        {
            // The spy is made before the tick, so a signal emitted during it is not missed. timer2
            // is started first so a test can see whether the tick stops it. The method returns
            // false after 10 s without the signal.
            QSignalSpy done(&disc, &DiscHandling::scanDone);
            timer2.start(3000);
            disc.Timer2Timer();
            return done.wait(10000);
        }

        // Runs the play-disc command and waits until it has acted on what it read.
        bool playDisc()
        {
            QSignalSpy done(&disc, &DiscHandling::discPlayDone);
            disc.SpeedButton4Click();
            return done.wait(10000);
        }
    };

    // Names are zero-padded to two digits: tracks(2) gives Track01.cda and Track02.cda, and
    // tracks(10) ends with Track10.cda.
    static QStringList tracks(int count)
    {
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names.append(QStringLiteral("Track%1.cda").arg(i, 2, 10, QLatin1Char('0')));
        return names;
    }

private slots:
    // The disc replaces the old list and both menus, and only the first track is played.
    void playDiscFillsListAndMenusAndPlaysTheFirst()
    {
        Rig rig;
        rig.drives.addAudioCd("/dev/sr0", tracks(2));
        rig.host.list.append(QStringLiteral("/old.mp3"));
        rig.host.playMenu = rig.host.mplayMenu = QStringList{"/old.mp3"};
        QVERIFY(rig.playDisc());
        const QStringList expected{"/dev/sr0/Track01.cda", "/dev/sr0/Track02.cda"};
        QCOMPARE(rig.host.list.entries(), expected);
        QCOMPARE(rig.host.playMenu, expected);
        QCOMPARE(rig.host.mplayMenu, expected);
        QCOMPARE(rig.host.played, QStringList{"/dev/sr0/Track01.cda"});
    }

    // A drive with no tracks counts as no disc: the message is shown and the old list stays.
    void noDiscSaysSoAndKeepsTheList()
    {
        Rig rig;
        rig.drives.addAudioCd("/dev/sr0", {});
        rig.host.list.append(QStringLiteral("/old.mp3"));
        QVERIFY(rig.playDisc());
        QCOMPARE(rig.dialogs.messages(), QStringList{"未找到可用于播放的光碟!"});
        QCOMPARE(rig.host.list.entries(), QStringList{"/old.mp3"});
        QVERIFY(rig.host.played.isEmpty());
    }

    // A drive that spins up for a while: the windows go on meanwhile, a second click is not
    // taken, and the disc plays once the drive has answered.
    void aSlowDriveKeepsTheWindowsFree()
    {
        Rig rig;
        // The fake drive's read waits on spinUp, so the disc command stays under way until the
        // release. Three ticks of a 5 ms timer within a second show that the event loop keeps
        // running meanwhile.
        QSemaphore spinUp;
        rig.drives.spinUp = &spinUp;
        rig.drives.addAudioCd("/dev/sr0", tracks(2));
        QSignalSpy done(&rig.disc, &DiscHandling::discPlayDone);
        rig.disc.SpeedButton4Click();
        int ticks = 0;
        QTimer ticking;
        connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
        ticking.start(5);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 1000);
        // After this click, a single done signal, even after 50 ms more, shows that the click
        // started nothing.
        rig.disc.SpeedButton4Click();
        QVERIFY(rig.host.played.isEmpty());
        // Releasing 100 permits lets the blocked read through, along with any later waits on
        // spinUp up to that count.
        spinUp.release(100);
        QVERIFY(done.wait(10000));
        QTest::qWait(50);
        QCOMPARE(done.size(), 1);
        QCOMPARE(rig.host.played, QStringList{"/dev/sr0/Track01.cda"});
    }

    void sameDiscIsNotStartedTwiceUntilEjectedInUse()
    {
        Rig rig;
        rig.drives.addAudioCd("/dev/sr0", tracks(3));
        // The first scan of a new disc plays it and records its signature, here 3 files.
        QVERIFY(rig.scan());
        QCOMPARE(rig.host.played.size(), 1);
        QCOMPARE(rig.disc.DiscFileCount, 3);

        // The same signature again, so nothing is played.
        QVERIFY(rig.scan());
        QCOMPARE(rig.host.played.size(), 1);
        QVERIFY(!rig.timer2.isActive()); // the scan switches itself off

        rig.disc.ejectbtnClick(); // the disc in use: asked, OK
        QCOMPARE(rig.dialogs.calls.constLast().text,
                 QStringLiteral("正在使用当前光盘,是否确实要弹出光驱?"));
        // Ejecting resets the signature to -1 and -1, so the same disc is taken as new at the next
        // scan and played again.
        QCOMPARE(rig.disc.DiscFileCount, -1);
        QCOMPARE(rig.disc.DiscKindSum, -1);
        rig.disc.ejectbtnClick(); // closed again with the disc inside
        QVERIFY(rig.scan());
        QCOMPARE(rig.host.played.size(), 2);
    }

    void askedWhilePlayingAndCancelKeepsPlayback()
    {
        Rig rig;
        TempFolder root;
        makeTree(root.path(), {"disc/film.avi"});
        rig.drives.addFolder("/dev/sr0", root.file("disc"));
        // With playback under way, the scan asks before playing; the queued answer is Cancel.
        rig.host.scanSeesPlaying = true;
        rig.dialogs.questionAnswers.enqueue(false);
        QVERIFY(rig.scan());
        QCOMPARE(rig.dialogs.calls.constLast().text,
                 QStringLiteral("检测到光驱中有可播放的光盘,是否播放它?"));
        QVERIFY(rig.host.played.isEmpty());
        // The signature is recorded even after Cancel: one AVI file, kind 2.
        QCOMPARE(rig.disc.DiscFileCount, 1);
        QCOMPARE(rig.disc.DiscKindSum, 2);

        QVERIFY(rig.scan()); // the same disc is not offered again
        QCOMPARE(rig.dialogs.calls.size(), 1);
        QVERIFY(rig.host.played.isEmpty());
    }

    void emptyDrivesKeepTheSignature()
    {
        Rig rig;
        rig.drives.addAudioCd("/dev/sr0", {});
        // A previous signature is set directly. A scan that finds no disc must leave it untouched
        // and still switch timer2 off.
        rig.disc.DiscFileCount = 4;
        rig.disc.DiscKindSum = 3;
        QVERIFY(rig.scan());
        QCOMPARE(rig.disc.DiscFileCount, 4);
        QCOMPARE(rig.disc.DiscKindSum, 3);
        QVERIFY(!rig.timer2.isActive());
    }

    void eject_data()
    {
        // Columns: the file loaded now, the answer queued for the question, whether the question
        // is expected, and whether the door is expected to open. Only a file on the drive counts
        // as the disc in use.
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("opened");
        QTest::newRow("disc in use, OK") << "/dev/sr0/Track02.cda" << true << true << true;
        QTest::newRow("disc in use, Cancel") << "/dev/sr0/Track02.cda" << false << true << false;
        QTest::newRow("file on a hard disk") << "/home/u/a.mp3" << true << false << true;
        QTest::newRow("nothing loaded") << "" << true << false << true;
    }

    void eject()
    {
        QFETCH(QString, current);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, opened);
        Rig rig;
        rig.drives.addAudioCd("/dev/sr0", tracks(2));
        rig.host.current = current;
        rig.host.list.append(current);
        rig.host.playMenu = rig.host.mplayMenu = QStringList{current};
        rig.dialogs.questionAnswers.enqueue(answer);

        rig.disc.ejectbtnClick();

        // Only a file on the drive brings the question, which must have the expected caption and a
        // question icon.
        QCOMPARE(!rig.dialogs.calls.isEmpty(), asked);
        if (asked) {
            QCOMPARE(rig.dialogs.calls.constFirst().caption, QStringLiteral("Velmaris"));
            QCOMPARE(rig.dialogs.calls.constFirst().icon, DialogProvider::BoxIcon::Question);
        }
        // The list and playMenu are emptied, and playback is stopped once, only when the disc in
        // use is ejected with OK.
        const bool emptied = asked && answer;
        QCOMPARE(rig.host.stops, emptied ? 1 : 0);
        QCOMPARE(rig.host.list.count(), emptied ? 0 : 1);
        QCOMPARE(rig.host.playMenu.size(), emptied ? 0 : 1);
        QCOMPARE(rig.host.mplayMenu.size(), 1); // only playMenu is emptied
        // An opening sets face 0 and the hint that offers to close the drive. A Cancel leaves no
        // face and keeps the hint that offers to open it.
        QCOMPARE(rig.host.faces, opened ? QList<int>{0} : QList<int>{});
        QCOMPARE(rig.host.hint, opened ? QStringLiteral("关闭光驱") : QStringLiteral("弹开光驱"));
        // The door command arrives later than the click, so it is polled for up to 5 s.
        if (opened)
            QTRY_COMPARE_WITH_TIMEOUT(rig.drives.doorCommands(), QStringList{"open /dev/sr0"},
                                      5000);
        // The timers are armed again however it ended.
        QVERIFY(rig.timer3.isActive());
        QVERIFY(rig.timer2.isActive());
    }

    void twoClicksOpenThenCloseWithTheirFaces()
    {
        Rig rig;
        // Two drives, but the door commands go only to /dev/sr1.
        rig.drives.addAudioCd("/dev/sr1", {});
        rig.drives.addAudioCd("/dev/sr0", {});
        rig.host.autoPlayOn = false;
        // The first click opens and the second closes. Each sets its face at once, 0 then 1, and
        // the hint returns to offering to open.
        rig.disc.ejectbtnClick();
        QTRY_COMPARE_WITH_TIMEOUT(rig.drives.doorCommands().size(), 1, 5000);
        rig.disc.ejectbtnClick();
        QTRY_COMPARE_WITH_TIMEOUT(rig.drives.doorCommands(),
                                  (QStringList{"open /dev/sr1", "close /dev/sr1"}), 5000);
        QCOMPARE(rig.host.faces, (QList<int>{0, 1}));
        QCOMPARE(rig.host.hint, QStringLiteral("弹开光驱"));
        QVERIFY(!rig.timer2.isActive()); // AutoPlay off
        QVERIFY(rig.timer3.isActive());
    }

    // Clicks on a drive whose disk service hangs wait for the command under way; the last one
    // asked follows it, and the door ends as the last click left it.
    void doorCommandsWaitForTheOneUnderWay()
    {
        Rig rig;
        rig.drives.addAudioCd("/dev/sr1", {});
        rig.host.autoPlayOn = false;
        // The fake's door commands wait on busy, so the first click's command hangs while three
        // more clicks come in.
        QSemaphore busy;
        rig.drives.doorBusy = &busy;
        for (int i = 0; i < 4; ++i)
            rig.disc.ejectbtnClick(); // open, close, open, close
        QTest::qWait(100);
        // Once released, the commands run one at a time and only two of them run: the open under
        // way, then a close. The middle open and close are never sent. The faces still change on
        // every click, at once.
        busy.release(4);
        QTRY_COMPARE_WITH_TIMEOUT(rig.drives.doorCommands(),
                                  (QStringList{"open /dev/sr1", "close /dev/sr1"}), 5000);
        QCOMPARE(rig.drives.mostDoorsAtOnce(), 1);
        QCOMPARE(rig.host.faces, (QList<int>{0, 1, 0, 1}));
    }

    // A drive plugged in or taken away while the player runs is seen at the next tick of the
    // re-arming timer; the host hears only of changes.
    void drivesAreFollowedAsTheyComeAndGo()
    {
        Rig rig;
        // Runs one drive-reading tick and waits for drivesRead.
        const auto tick = [&rig] {
            QSignalSpy read(&rig.disc, &DiscHandling::drivesRead);
            rig.disc.Timer3Timer();
            return read.wait(10000);
        };
        QVERIFY(tick());
        // No drives at the first tick is no change from having none, so nothing is reported.
        QVERIFY(rig.host.driveChanges.isEmpty());
        rig.drives.addAudioCd(QStringLiteral("/dev/sr0"), tracks(2));
        QVERIFY(tick());
        // Drives are reported as paths ending in a slash.
        QCOMPARE(rig.host.driveChanges, (QList<QStringList>{{"/dev/sr0/"}}));
        rig.drives.addAudioCd(QStringLiteral("/dev/sr1"), tracks(1));
        QVERIFY(tick());
        // The second tick with the same two drives reports nothing new.
        QVERIFY(tick());
        QCOMPARE(rig.host.driveChanges.size(), 2);
        QCOMPARE(rig.host.driveChanges.last(), (QStringList{"/dev/sr0/", "/dev/sr1/"}));
        rig.drives.list.clear();
        QVERIFY(tick());
        QCOMPARE(rig.host.driveChanges.size(), 3);
        // Removing every drive is a change, reported as an empty list.
        QCOMPARE(rig.host.driveChanges.last(), QStringList());
    }

    void autoPlaySwitchDrivesTimer2()
    {
        Rig rig;
        // N13Click toggles AutoPlay. Off stops timer2, and a drive-reading tick does not restart
        // it; switching it on again restarts it.
        rig.disc.N13Click();
        QVERIFY(!rig.host.autoPlayOn);
        QVERIFY(!rig.timer2.isActive());
        rig.disc.Timer3Timer();
        QVERIFY(!rig.timer2.isActive());
        rig.disc.N13Click();
        QVERIFY(rig.host.autoPlayOn);
        QVERIFY(rig.timer2.isActive());
    }
};

// QTEST_MAIN supplies main with an application object. The moc output is included because the
// QObject class is declared in this source file.
QTEST_MAIN(DiscCommandsTest)
#include "DiscCommandsTest.moc"
