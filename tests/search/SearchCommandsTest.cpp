/*
 * Runs SearchCommands against a FakeMediaHost and a scripted search dialog over a real temporary
 * tree, and checks what ends up in the play list, both play menus and the played list for each
 * handling. Each case scripts the TsearchDlg through answerDialog, starts a command, then blocks
 * in finishes until SearchCommands::finished arrives, because the walk runs on its own thread. The
 * cancel and one-at-a-time cases swap in a virtualFolder hook that blocks on a semaphore. This
 * holds the walk in its first folder while the message loop keeps running. They release it
 * afterwards and wait for SearchRun::running() to turn false, so no walk outlives its semaphore.
 */
#include "search/SearchCommands.h"
#include "AppPaths.h"
#include "FakeMediaHost.h"
#include "IniFile.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "TreeBuilder.h"
#include "search/SearchRun.h"
#include "search/SeekAnimation.h"
#include "search/TsearchDlg.h"
#include "search/TseekFrm.h"
#include "ui_TsearchDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The search commands from the dialog to the play list, the menus and playback, on real
// folders; the wait window and its cancel on a walk held up by a folder that waits.

namespace {

// Stands for the player's key table: an application filter installed before the search,
// which sees every key press of every window that nothing before it consumed.
class KeyRecorder : public QObject
{
public:
    // Filters the whole application, so key presses to any window pass through it, the wait
    // window's included.
    KeyRecorder() { qApp->installEventFilter(this); }
    // Removed again so the application never calls a filter that no longer exists.
    ~KeyRecorder() override { qApp->removeEventFilter(this); }
    // Key codes of the presses seen, in the order they arrived.
    QList<int> keys;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only presses are recorded; releases and every other event pass unrecorded.
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent *>(event)->key());
        // The base filter returns false, so the recorder never consumes a key and the key still
        // reaches its window.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Uses one settings folder and one tree for every case. Cases that hold the walk must let it end
// before they return, or the next case would find a search still running.
class SearchCommandsTest : public QObject
{
    Q_OBJECT

private:
    // Made the program folder in initTestCase, so the settings file every dialog reads and writes
    // lives here and not in the user's settings.
    TempFolder m_settings;
    // Built once in initTestCase and only read by the cases.
    TempFolder m_tree;

    // Ends with the separator, as a start folder typed into the dialog would, and as every found
    // path begins.
    QString music() const { return m_tree.file("music") + QLatin1Char('/'); }
    QStringList found() const
    {
        // Files come before the subfolder's and names sort regardless of case, so a.mp3 precedes
        // B.mp3. sub/deeper/d.mp3 is absent because FakeMediaHost's search level of 2 admits only
        // one folder below a start that ends with its separator. cover.jpg is absent because type
        // 0 is *.mp3.
        return {music() + "a.mp3", music() + "B.mp3", music() + "sub/c.mp3"};
    }

    // Answers the search dialog: start, type and handling, then OK; records its caption and
    // the handling it came with.
    static void answerDialog(ScriptedDialogs &dialogs, const QString &start, int type, int handling,
                             int *preset = nullptr)
    {
        // Captures by value so the handler stays valid after answerDialog returns; only preset is
        // a pointer, which must outlive the command.
        dialogs.dialogHandler = [=](QDialog *dialog) {
            auto *search = static_cast<TsearchDlg *>(dialog);
            // Read before setHandling overwrites it, so preset holds what the command opened the
            // dialog with.
            if (preset)
                *preset = search->handling();
            search->controls().Edit1->setText(start);
            search->controls().FilterComboBox1->setCurrentIndex(type);
            // A negative handling keeps whatever the command preset.
            if (handling >= 0)
                search->setHandling(handling);
            search->accept();
            // Stands as the dialog's exec result, so the command goes on as if OK was pressed.
            return int(QDialog::Accepted);
        };
    }

    // Runs a search command and waits until it is over: the walk runs on a thread of its own
    // and the command finishes from the message loop.
    static bool finishes(SearchCommands &commands, const std::function<void()> &command)
    {
        // The spy exists before the command runs because the command may emit finished before
        // returning. In that case waiting afterwards would only time out, so a non-empty spy
        // counts as done.
        QSignalSpy done(&commands, &SearchCommands::finished);
        command();
        return !done.isEmpty() || done.wait(10000);
    }

    static TseekFrm *waitWindow()
    {
        // Only a visible wait window counts; one merely hidden after a cancel reads as none.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *wait = qobject_cast<TseekFrm *>(widget); wait && wait->isVisible())
                return wait;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // Set before any dialog is built, so every TsearchDlg reads and writes its settings in the
        // temporary folder.
        AppPaths::setProgramFolderForTesting(m_settings.path());
        // music holds the mp3 walk and one non-matching picture. films holds one file of each
        // newer kind, one with an upper-case extension.
        makeTree(m_tree.path(), {"music/a.mp3", "music/B.mp3", "music/sub/c.mp3",
                                 "music/sub/deeper/d.mp3", "music/cover.jpg", "films/a.mp4",
                                 "films/B.MKV", "films/c.flac", "films/d.m4a"});
    }

    void searchAndPlay_data()
    {
        QTest::addColumn<int>("handling");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QStringList>("played");
        const QStringList old{"/old/x.mp3"};
        // Update with nothing playing replaces the list and both menus and plays the first find.
        QTest::newRow("update, nothing playing") << int(TsearchDlg::UpdateList) << false << found()
                                                 << found() << QStringList{found()[0]};
        // The list and menus are replaced as before, but playback already under way is left alone,
        // so nothing is played.
        QTest::newRow("update while playing: not interrupted")
            << int(TsearchDlg::UpdateList) << true << found() << found() << QStringList();
        // Add appends to the list and to both menus behind the old entries. What plays is the
        // list's first entry, here the older /old/x.mp3.
        QTest::newRow("add: the first entry may be an older one")
            << int(TsearchDlg::AddToList) << false << old + found()
            << QStringList{"/old/y.mp3"} + found() << old;
    }

    void searchAndPlay()
    {
        QFETCH(int, handling);
        QFETCH(bool, playing);
        ScriptedDialogs dialogs;
        FakeMediaHost host;
        // This is what enginePlaying reports to the search.
        host.playing = playing;
        // An old list entry and old menu entries, so replacing and appending give different
        // results.
        host.list.append(QStringLiteral("/old/x.mp3"));
        host.playMenu = host.mplayMenu = QStringList{"/old/y.mp3"};
        int preset = -1;
        answerDialog(dialogs, music(), 0, handling, &preset);

        SearchCommands commands(host);
        QVERIFY(finishes(commands, [&] { commands.SpeedButton6Click(); }));

        // Whatever handling is then chosen, this command always opens the dialog preset to
        // UpdateList.
        QCOMPARE(preset, int(TsearchDlg::UpdateList));
        QTEST(host.list.entries(), "list");
        QTEST(host.playMenu, "menu");
        QTEST(host.mplayMenu, "menu");
        QTEST(host.played, "played");
        // No message box on any row: something was found each time.
        QVERIFY(dialogs.messages().isEmpty());
    }

    void todaysKindsAreFound_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file");
        QTest::newRow("mp4") << "MP4影片(*.mp4)" << "a.mp4";
        QTest::newRow("mkv, upper-case name") << "MKV影片(*.mkv)" << "B.MKV";
        QTest::newRow("flac") << "FLAC音乐(*.flac)" << "c.flac";
        QTest::newRow("m4a") << "M4A音乐(*.m4a)" << "d.m4a";
    }

    void todaysKindsAreFound()
    {
        QFETCH(QString, type);
        QFETCH(QString, file);
        int index = -1;
        {
            TsearchDlg probe;
            // Looks the kind up by its text, so the test does not depend on where it sits in the
            // list. The probe is destroyed before the command builds its own dialog.
            index = probe.controls().FilterComboBox1->findText(type);
        }
        QVERIFY(index >= 0);
        ScriptedDialogs dialogs;
        FakeMediaHost host;
        answerDialog(dialogs, m_tree.file("films") + QLatin1Char('/'), index,
                     int(TsearchDlg::UpdateList));
        SearchCommands commands(host);
        QVERIFY(finishes(commands, [&] { commands.SpeedButton6Click(); }));
        // Exactly one file of the kind is found in films, and B.MKV matches *.mkv regardless of
        // case.
        QCOMPARE(host.list.entries(), QStringList{m_tree.file("films") + QLatin1Char('/') + file});
    }

    void nothingFound_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("handling");
        QTest::addColumn<QStringList>("menuAfter");
        const QStringList before{"/old/y.mp3"};
        // With update, the menus are emptied even though nothing was found, while the list keeps
        // its old entry.
        QTest::newRow("no match, update: menus emptied")
            << music() << int(TsearchDlg::UpdateList) << QStringList();
        // A start folder that does not exist behaves as a folder with no match.
        QTest::newRow("no such folder, update")
            << m_tree.file("absent") << int(TsearchDlg::UpdateList) << QStringList();
        // With add, nothing found leaves the menus as they were.
        QTest::newRow("no match, add: menus kept")
            << music() << int(TsearchDlg::AddToList) << before;
    }

    void nothingFound()
    {
        QFETCH(QString, start);
        QFETCH(int, handling);
        ScriptedDialogs dialogs;
        FakeMediaHost host;
        host.list.append(QStringLiteral("/old/x.mp3"));
        host.playMenu = host.mplayMenu = QStringList{"/old/y.mp3"};
        // music has no file of this type, so every row finds nothing.
        answerDialog(dialogs, start, 12 /* *.wma */, handling);

        SearchCommands commands(host);
        QVERIFY(finishes(commands, [&] { commands.SpeedButton6Click(); }));

        // Exactly one message, the nothing-found one, whichever the cause.
        QCOMPARE(dialogs.messages(), QStringList{"未搜索到任何指定类型的媒体文件!"});
        // On every row the list keeps its old entry, whatever the handling.
        QCOMPARE(host.list.entries(), QStringList{"/old/x.mp3"});
        QTEST(host.playMenu, "menuAfter");
        QTEST(host.mplayMenu, "menuAfter");
        QVERIFY(host.played.isEmpty());
    }

    void listSearchAddsWithoutPlaying()
    {
        ScriptedDialogs dialogs;
        FakeMediaHost host;
        host.list.append(QStringLiteral("/old/x.mp3"));
        host.playMenu = QStringList{"/old/y.mp3"};
        int preset = -1;
        // A handling of -1 keeps the dialog's preset, which this command sets to AddToList.
        answerDialog(dialogs, music(), 0, -1, &preset);

        SearchCommands commands(host);
        QVERIFY(finishes(commands, [&] { commands.ListSearchClick(&host.window); }));

        // The list search opens the dialog with its own caption.
        QCOMPARE(dialogs.calls.value(0).caption, QStringLiteral("搜索媒体文件添加到列表中"));
        QCOMPARE(preset, int(TsearchDlg::AddToList));
        // The finds are appended behind the old entry in the list and in the menu, and nothing is
        // played.
        QCOMPARE(host.list.entries(), QStringList{"/old/x.mp3"} + found());
        QCOMPARE(host.playMenu, QStringList{"/old/y.mp3"} + found());
        QVERIFY(host.played.isEmpty());
    }

    // Cancelled with its button, Esc or the window manager's close, the search ends at once,
    // though the walk still waits on a slow folder, and leaves everything as it was. Esc is
    // the wait window's alone: the player's key table, which sees every key first, never
    // hears of it.
    void cancelLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("取消") << "button";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("the window's close") << "close";
    }

    void cancelLeavesEverythingAsItWas()
    {
        QFETCH(QString, how);
        ScriptedDialogs dialogs;
        FakeMediaHost host;
        host.list.append(QStringLiteral("/old/x.mp3"));
        host.playMenu = host.mplayMenu = QStringList{"/old/y.mp3"};
        answerDialog(dialogs, music(), 0, TsearchDlg::UpdateList);
        // Installed before the command starts, as the player's key table is; the last check shows
        // it never saw the Esc.
        KeyRecorder keyTable;

        SearchCommands commands(host);
        // The walk waits in its first folder until the test lets it go, after the search has
        // ended: the window thread must be free meanwhile, and the cancel must not wait.
        QSemaphore release;
        // Called for each folder the walk enters. Blocking here holds the walk in its first
        // folder. Returning false lets it list that folder normally once released. The timeout
        // keeps a failed case from holding the thread for good.
        commands.search().virtualFolder = [&](const QString &, QStringList *) {
            release.tryAcquire(1, 10000);
            return false;
        };
        QString shownText;
        QSize shownSize;
        QString shownTitle;
        // -1 until the first frame of the animation has been sampled.
        int frames = -1;
        int ticks = 0;
        // Its ticks show that the window thread keeps handling events while the walk is held.
        QTimer mainTimer; // a timer of the main window keeps ticking during the walk
        connect(&mainTimer, &QTimer::timeout, [&] { ++ticks; });
        mainTimer.start(5);
        QTimer watch;
        // Polls until the wait window is up, its animation has moved past the first sampled frame
        // and the main timer has ticked at least three times. This proves the window thread stays
        // free. It then stores what the window shows before cancelling it one of three ways, since
        // the window is gone afterwards.
        connect(&watch, &QTimer::timeout, [&] {
            TseekFrm *wait = waitWindow();
            if (!wait)
                return;
            const auto *animation = wait->findChild<SeekAnimation *>();
            if (frames < 0)
                frames = animation->frame();
            if (animation->frame() == frames || ticks < 3)
                return; // not yet seen moving
            watch.stop();
            shownText = wait->Label1()->text();
            shownSize = wait->size();
            shownTitle = wait->windowTitle();
            if (how == QLatin1String("button"))
                wait->findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(wait, Qt::Key_Escape);
            else
                wait->close();
        });
        watch.start(10);

        // Returning true means the cancel ended the command while the walk was still held in its
        // folder.
        QVERIFY(finishes(commands, [&] { commands.SpeedButton6Click(); }));
        QVERIFY(SearchRun::running()); // the walk still waits in its folder
        // Enough permits that every later folder wait returns at once.
        release.release(1000);

        // The wait text is the start folder and the mask of type 0, between fixed words.
        QCOMPARE(shownText,
                 QStringLiteral("正在搜索") + music() + QStringLiteral("下的*.mp3文件..."));
        QCOMPARE(shownTitle, QStringLiteral("请稍候"));
        QCOMPARE(shownSize, QSize(282, 65));
        // A cancelled search changes neither the list nor either menu, plays nothing and shows no
        // message.
        QCOMPARE(host.list.entries(), QStringList{"/old/x.mp3"});
        QCOMPARE(host.playMenu, QStringList{"/old/y.mp3"});
        QCOMPARE(host.mplayMenu, QStringList{"/old/y.mp3"});
        QVERIFY(host.played.isEmpty());
        QVERIFY(dialogs.messages().isEmpty());
        QVERIFY(!waitWindow());
        QVERIFY(!keyTable.keys.contains(Qt::Key_Escape));
        // The walk, let go, ends by itself before its folder's semaphore goes.
        QTRY_VERIFY_WITH_TIMEOUT(!SearchRun::running(), 10000);
    }

    // A second search asked for while one walks is not taken.
    void oneSearchAtATime()
    {
        ScriptedDialogs dialogs;
        FakeMediaHost host;
        answerDialog(dialogs, music(), 0, TsearchDlg::UpdateList);
        SearchCommands commands(host);
        QSemaphore release;
        // Holds the first walk so that the second command comes while a search is under way.
        commands.search().virtualFolder = [&](const QString &, QStringList *) {
            release.tryAcquire(1, 10000);
            return false;
        };
        QSignalSpy done(&commands, &SearchCommands::finished);
        // Not waited on: the walk stays held so that searching() is still true below.
        commands.SpeedButton6Click();
        QVERIFY(commands.searching());
        commands.ListSearchClick(&host.window);
        // The second command is refused before opening its dialog, so only the first dialog was
        // shown.
        QCOMPARE(dialogs.calls.size(), 1);
        release.release(1000);
        QVERIFY(done.wait(10000));
        // Only the first search finishes, and its result is as if it had run alone.
        QCOMPARE(done.size(), 1);
        QCOMPARE(host.list.entries(), found());
        QCOMPARE(host.played, QStringList{found()[0]});
        QTRY_VERIFY_WITH_TIMEOUT(!SearchRun::running(), 10000);
    }

    void dialogReadsAndWritesItsSettings()
    {
        // This path is under the program folder set in initTestCase.
        const QString file = AppPaths::settingsFile();
        // The dialogs of the tests before saved on the settings writer's thread.
        IniFile::finishBackgroundWrites();
        // Removed so the fresh dialog shows its defaults.
        QFile::remove(file);
        ScriptedDialogs dialogs;
        {
            TsearchDlg fresh;
            QCOMPARE(fresh.startFolder(), TsearchDlg::defaultStartFolder());
            QCOMPARE(fresh.typeIndex(), 0);
            // The dialog offers 21 types, and index 10 is the GIF entry.
            QCOMPARE(fresh.controls().FilterComboBox1->count(), 21);
            QCOMPARE(fresh.controls().FilterComboBox1->itemText(10),
                     QStringLiteral("GIF动画(*.gif)"));
            QCOMPARE(fresh.size(), QSize(312, 277));
            // Queued as the answer to the folder chooser that SpeedButton1Click opens.
            dialogs.folderAnswers.enqueue(m_tree.file("music"));
            fresh.SpeedButton1Click();
            QCOMPARE(dialogs.calls.constLast().caption,
                     QStringLiteral("请选择搜索起始位置(不指定将从当前位置开始)"));
            fresh.controls().FilterComboBox1->setCurrentIndex(10);
            // The GIF mask has no dot, so it matches any name ending in gif, whatever its case.
            QCOMPARE(fresh.mask(), QStringLiteral("*gif"));
            fresh.reject(); // Cancel writes too
        }
        IniFile settings(file);
        // The dialog keeps the start folder and type under section bgImage as SearchPath and
        // SearchType.
        QCOMPARE(settings.readString("bgImage", "SearchPath", QString()), m_tree.file("music"));
        QCOMPARE(settings.readInteger("bgImage", "SearchType", -1), 10);
        // A new dialog reads both values back.
        TsearchDlg again;
        QCOMPARE(again.startFolder(), m_tree.file("music"));
        QCOMPARE(again.typeIndex(), 10);
    }
};

// QTEST_MAIN creates the QApplication that the widgets and event filters need.
QTEST_MAIN(SearchCommandsTest)
#include "SearchCommandsTest.moc"
