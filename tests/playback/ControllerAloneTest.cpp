// The playback controller on its own, as the windows layer sees it: no main or list window,
// only the state it is handed, its own video windows and a stand-in for the lists. Checks
// what the controller reports through its signals and the PlaybackLists calls, which the main
// and list windows rely on instead of the controller reaching into them.
#include "FakeBackend.h"
#include "ScriptedDialogs.h"
#include "mediadata/Favourites.h"
#include "mediadata/PlayList.h"
#include "playback/MediaKind.h"
#include "playback/PlaybackController.h"
#include "playback/PlaybackLists.h"
#include "playback/PlaybackState.h"
#include "playback/TScrFrm.h"
#include "playback/TdisplayFrm.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Implements PlaybackLists with public members that the tests set and read. The accessors hand out
// list and favs, listMode reports mode, and the other three members record or count the calls the
// controller makes.
class ListsStandIn : public PlaybackLists
{
public:
    PlayList list;
    Favourites favs;
    int mode = 0;
    // Starts at -1, so a later 0 proves that setPlaySource was called with view 0.
    int source = -1;
    int songTextCleared = 0;
    int favouritePlays = 0;

    // The interface's accessors are const yet return mutable references, so the const is cast away
    // on these owned members.
    PlayList &playList() const override { return const_cast<PlayList &>(list); }
    Favourites &favourites() const override { return const_cast<Favourites &>(favs); }
    int listMode() const override { return mode; }
    void setPlaySource(int view) override { source = view; }
    void clearSongTextShown() override { ++songTextCleared; }
    void playCurrentFavourite() override { ++favouritePlays; }
};

} // namespace

class ControllerAloneTest : public QObject
{
    Q_OBJECT

private:
    // cleanup resets the controller first, because it was handed raw pointers to the video windows
    // and lists, which are reset after it.
    std::unique_ptr<ScriptedDialogs> dialogs;
    PlaybackState state;
    std::unique_ptr<TdisplayFrm> display;
    std::unique_ptr<TScrFrm> screen;
    std::unique_ptr<ListsStandIn> lists;
    std::unique_ptr<PlaybackController> pc;

private slots:
    void init()
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        // The state object is a member reused across test functions, so it is reset before a new
        // controller is built on it.
        state = PlaybackState();
        display = std::make_unique<TdisplayFrm>();
        // The int argument is ignored, and every backend made this way refuses /v/refused.mp3.
        display->setBackendFactory([](int) {
            auto backend = std::make_unique<FakeBackend>();
            backend->refused.insert(QStringLiteral("/v/refused.mp3"));
            return backend;
        });
        screen = std::make_unique<TScrFrm>();
        lists = std::make_unique<ListsStandIn>();
        pc = std::make_unique<PlaybackController>(state, nullptr);
        pc->attachWindows(display.get(), screen.get());
        pc->attachLists(lists.get());
    }

    void cleanup()
    {
        pc.reset();
        screen.reset();
        display.reset();
        lists.reset();
        dialogs.reset();
    }

    void playingReportsTheMediumAndMarksTheLists()
    {
        lists->list.replaceAll({QStringLiteral("/v/x.mp3"), QStringLiteral("/v/a.mp3")});
        lists->mode = 0;
        QSignalSpy opening(pc.get(), &PlaybackController::mediumOpening);
        QSignalSpy started(pc.get(), &PlaybackController::mediumStarted);
        QSignalSpy status(pc.get(), &PlaybackController::statusTextChanged);

        // a.mp3 is row 1 of the list, so the selection becomes {1}. mediumOpening carries only the
        // file name, without its folder, and setPlaySource receives 0.
        QVERIFY(pc->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        QCOMPARE(opening.count(), 1);
        QCOMPARE(opening.at(0).at(0).toString(), QStringLiteral("a.mp3"));
        QCOMPARE(started.count(), 1);
        QCOMPARE(state.EngineKind, int(ekWmp));
        QVERIFY(!state.Stopped);
        QCOMPARE(pc->currentFile(), QStringLiteral("/v/a.mp3"));
        QCOMPARE(lists->source, 0);
        QCOMPARE(lists->songTextCleared, 1);
        QCOMPARE(lists->list.selectedRows(), QList<int>{1});

        QSignalSpy stopped(pc.get(), &PlaybackController::playbackStopped);
        // Cleared so that last() holds the text of the stop, not of the start.
        status.clear();
        pc->StopPlayback();
        QCOMPARE(stopped.count(), 1);
        QVERIFY(state.Stopped);
        QCOMPARE(status.last().at(0).toString(), QStringLiteral("已停止"));
    }

    void aRefusedMediumStartsNothing()
    {
        QSignalSpy started(pc.get(), &PlaybackController::mediumStarted);
        QSignalSpy status(pc.get(), &PlaybackController::statusTextChanged);
        QVERIFY(!pc->PlayMedia(QStringLiteral("/v/refused.mp3"), QString()));
        QCOMPARE(started.count(), 0);
        QCOMPARE(status.last().at(0).toString(), QStringLiteral("连接媒体失败"));
        // A refused medium leaves the song text untouched, unlike the successful start in the test
        // above.
        QCOMPARE(lists->songTextCleared, 0);
    }

    void nextInTheFavouritesFollowsLoopPlay_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<int>("expectedRow");
        QTest::addColumn<int>("plays");
        // With favourites a, b and c: row 0 moves to row 1 and plays. The last row stays at 2
        // without a play, unless loop play is on, in which case it wraps to row 0 and plays.
        QTest::newRow("middle") << 0 << false << 1 << 1;
        QTest::newRow("last, no loop") << 2 << false << 2 << 0;
        QTest::newRow("last, loop") << 2 << true << 0 << 1;
    }

    void nextInTheFavouritesFollowsLoopPlay()
    {
        QFETCH(int, row);
        QFETCH(bool, loop);
        QFETCH(int, expectedRow);
        QFETCH(int, plays);
        for (const char *name : {"a", "b", "c"})
            lists->favs.append(QString::fromLatin1(name), QStringLiteral("[本地媒体]"),
                               QStringLiteral("/v/%1.mp3").arg(QLatin1String(name)));
        lists->favs.setCurrentRow(row);
        // Mode 1 makes the next command work on the favourites rather than the play list, as the
        // expected rows show.
        lists->mode = 1;
        // loopPlay is read through a callable, here one that returns the row's flag.
        pc->loopPlay = [loop] { return loop; };
        pc->nextbtnClick();
        QCOMPARE(lists->favs.currentRow(), expectedRow);
        QCOMPARE(lists->favouritePlays, plays);
    }

    void aSeekOnAPausedMediumAsksForPlay()
    {
        QVERIFY(pc->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        pc->stopbtnClick();
        QVERIFY(state.UserStopped);
        QSignalSpy press(pc.get(), &PlaybackController::pressPlayButton);
        pc->TrackBar2Change(30, false);
        QCOMPARE(press.count(), 0);
        // Only the call whose second argument is true asks for play; the same seek with false
        // leaves the paused medium as it is.
        pc->TrackBar2Change(30, true);
        QCOMPARE(press.count(), 1);
    }
};

QTEST_MAIN(ControllerAloneTest)
#include "ControllerAloneTest.moc"
