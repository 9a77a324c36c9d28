/*
 * Drives the list window inside a full player session. Each test gets a fresh temporary program
 * folder, scripted dialogs and newly created windows in init, and cleanup tears them down after
 * the test. The main window's popup hook is replaced, so menus are recorded in popups instead of
 * being shown, and looping is off unless a test turns it on. Tests act through the list window's
 * handlers and the main window's playback controller. They then check the display window's current
 * file and title, the play menu's entries, the window geometry and the handling of drops.
 */
#include "AppPaths.h"
#include "LocalPath.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "mainwindow/TmainFrm.h"
#include "mediadata/PlayList.h"
#include "medialist/TlstFrm.h"
#include "playback/PlaybackController.h"
#include "playback/TdisplayFrm.h"
#include "shell/StartUp.h"
#include "ui_TlstFrm.h"
#include "ui_TmainFrm.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

#include <memory>

// The list window among the player's other windows: what it plays, the play-content menu it
// keeps, its place under the main window, and the main window's menu and drops.
class TlstFrmPlayerTest : public QObject
{
    Q_OBJECT

private:
    // One recorded request to open a menu, with the point it was asked for.
    struct Popup
    {
        QMenu *menu;
        QPoint at;
    };
    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<PlayerSession> session;
    QList<Popup> popups;

    // These accessors dereference the session's windows, so they are valid only between init and
    // cleanup.
    TmainFrm &main() { return *session->windows().mainFrm; }
    TlstFrm &list() { return *session->windows().lstFrm; }
    TdisplayFrm &display() { return *session->windows().displayFrm; }
    // Trimmed, so only the played entry's name is compared.
    QString playedTitle() { return display().windowTitle().trimmed(); }
    // The play-content menu makes its entries' actions as it opens.
    QList<QAction *> openedPlayMenu()
    {
        emit main().menus().playMenu->aboutToShow();
        return main().menus().playMenu->actions();
    }
    // Each entry's data string, which the tests compare with the play list's paths in order.
    QStringList playMenuHints()
    {
        QStringList hints;
        for (QAction *entry : openedPlayMenu())
            hints.append(entry->data().toString());
        return hints;
    }
    // Selects a top-level tree node and runs the click handler, the same way a user click switches
    // the view. Row 1 is the favourites.
    void showNode(int row)
    {
        QTreeWidget *tree = list().controls().TreeView1;
        tree->setCurrentItem(tree->topLevelItem(row));
        list().TreeView1Click();
    }

private slots:
    void init()
    {
        folder = std::make_unique<TempFolder>();
        // Set before any window is made, so anything the windows read or write under the program
        // folder stays inside this test's folder.
        AppPaths::setProgramFolderForTesting(folder->path());
        dialogs = std::make_unique<ScriptedDialogs>();
        session = std::make_unique<PlayerSession>();
        session->createWindows();
        popups.clear();
        // Menus are recorded here instead of opening, which would block the test.
        main().openPopup = [this](QMenu *menu, const QPoint &at) { popups.append({menu, at}); };
        main().LoopPlay = false;
    }
    void cleanup()
    {
        // Teardown runs in reverse order: the windows go while the scripted dialogs and the folder
        // override still exist.
        session.reset();
        dialogs.reset();
        AppPaths::setProgramFolderForTesting(QString());
        folder.reset();
    }

    void doubleClickPlaysTheCurrentEntry()
    {
        list().playList().replaceAll({"/media/a.mp3", "/media/b.mp3"});
        list().playList().setCurrentIndex(1);
        list().ListBox1DblClick();
        // The first medium of a run starts once the engine library has loaded.
        QTRY_COMPARE(display().CurrentFile, QStringLiteral("/media/b.mp3"));
        // PlaySource 0 is the play list. The favourites test below expects 1.
        QCOMPARE(list().PlaySource, 0);
    }

    void favouritesStepThroughTheGrid()
    {
        showNode(1);
        list().favourites().append(QStringLiteral("第一"), "[本地媒体]", "/media/1.mp3");
        list().favourites().append(QStringLiteral("→新闻←"), "[网络电视]", "/media/2.mp3");
        list().favourites().append(QStringLiteral("第三"), "[本地媒体]", "/media/3.mp3");
        list().favourites().setCurrentRow(0);

        // Forward from row 0 moves the current row to 1 and plays that row's address under its
        // name.
        main().playback().PlayAdjacent(true);
        QCOMPARE(list().favourites().currentRow(), 1);
        QTRY_COMPARE(display().CurrentFile, QStringLiteral("/media/2.mp3"));
        QCOMPARE(playedTitle(), QStringLiteral("→新闻←"));
        QCOMPARE(list().PlaySource, 1);

        main().playback().PlayAdjacent(true);
        // No QTRY here: only the first medium of a run waits for the engine.
        QCOMPARE(display().CurrentFile, QStringLiteral("/media/3.mp3"));
        // The last row with wrapping off: nothing more.
        display().CurrentFile.clear();
        main().playback().PlayAdjacent(true);
        QCOMPARE(display().CurrentFile, QString());
        QCOMPARE(list().favourites().currentRow(), 2);

        // With looping on, forward from the last row wraps to row 0.
        main().LoopPlay = true;
        main().playback().PlayAdjacent(true);
        QCOMPARE(list().favourites().currentRow(), 0);
        QCOMPARE(display().CurrentFile, QStringLiteral("/media/1.mp3"));

        // Back on the first row plays it again.
        display().CurrentFile.clear();
        // Backward from row 0 stays on row 0 and replays it.
        main().playback().PlayAdjacent(false);
        QCOMPARE(display().CurrentFile, QStringLiteral("/media/1.mp3"));
    }

    void favouritesNamedAlikePlayTheFirstAddress()
    {
        showNode(1);
        // The two names differ only in letter case.
        list().favourites().append("Song", QStringLiteral("[本地媒体]"), "/media/first.mp3");
        list().favourites().append("song", QStringLiteral("[自定义媒体]"), "http://h/second.mp3");
        list().favourites().setCurrentRow(1);
        // The second row is current, yet its address loses to the first row's. The title still
        // shows the second row's name.
        list().ListBox1DblClick();
        QCOMPARE(display().CurrentFile, QStringLiteral("/media/first.mp3"));
        QCOMPARE(playedTitle(), QStringLiteral("song"));
    }

    void commandsKeepThePlayMenu()
    {
        // Answers for the add-files dialog opened by N1Click. They are added and mirrored in the
        // menu in this order.
        dialogs->openAnswers.enqueue({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
        list().N1Click();
        QCOMPARE(playMenuHints(), (QStringList{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}));
        list().playList().selection()->select(list().playList().index(1),
                                              QItemSelectionModel::Select);
        // The first entry is checked before the removal. The rebuilt menu below has it unchecked.
        openedPlayMenu().constFirst()->setChecked(true);
        list().N2Click();
        QCOMPARE(playMenuHints(), (QStringList{"/m/a.mp3", "/m/c.mp3"}));
        QVERIFY(!openedPlayMenu().constFirst()->isChecked());

        // A menu that holds more than the play list is rebuilt from it.
        main().AddPlayMenuItem("/elsewhere/x.mp3", main().menus().playMenu);
        list().N2Click();
        QCOMPARE(playMenuHints(), (QStringList{"/m/a.mp3", "/m/c.mp3"}));

        const QString saved = folder->file("saved.mls");
        // "saved.mls" already has an extension, so it is written under that name. Clearing then
        // empties the menu too.
        dialogs->saveAnswers.enqueue(saved);
        list().N5Click();
        list().N3Click();
        QVERIFY(playMenuHints().isEmpty());
        dialogs->openAnswers.enqueue({saved});
        list().N4Click();
        QCOMPARE(list().playList().entries(), (QStringList{"/m/a.mp3", "/m/c.mp3"}));
        QCOMPARE(playMenuHints(), (QStringList{"/m/a.mp3", "/m/c.mp3"}));
        // The load dialog's filter is the main window's for that moment only.
        QVERIFY(main().OpenFilter.contains(QStringLiteral("所有媒体文件")));

        // A cancelled load puts the menu in step with the play list all the same.
        main().AddPlayMenuItem("/elsewhere/y.mp3", main().menus().playMenu);
        // No open answer is queued, so this is the cancelled load.
        list().N4Click();
        QCOMPARE(playMenuHints(), (QStringList{"/m/a.mp3", "/m/c.mp3"}));
        // A checked mark on the last entry does not survive the rebuild that the cancelled load
        // triggers.
        openedPlayMenu().constLast()->setChecked(true);
        list().N4Click();
        QCOMPARE(playMenuHints(), (QStringList{"/m/a.mp3", "/m/c.mp3"}));
        QVERIFY(!openedPlayMenu().constLast()->isChecked());
    }

    void docksUnderTheMainWindowAndSnapsBack()
    {
        main().move(300, 200);
        main().show();
        list().show();
        const QRect mainFrame = main().frameGeometry();
        // Docked means the right edges line up and the list's top is 2 pixels below the main
        // window's bottom.
        QCOMPARE(list().frameGeometry().right(), mainFrame.right());
        QCOMPARE(list().frameGeometry().top(), mainFrame.bottom() + 2);

        // Dropped clear of the main window, it stays.
        list().move(700, 500);
        QVERIFY(!list().overlapsMain());
        // Dragged so that one corner lies over the main window, it snaps back.
        QWidget *strip = list().controls().Panel2;
        const QPoint grip = strip->rect().center();
        // Pressing on the title strip starts a drag. The release below is where the overlap is
        // checked and the snap happens.
        QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, grip);
        // Only its lower right corner lies inside the main window.
        const QPoint target =
            mainFrame.bottomLeft() - QPoint(list().width() - 10, list().height() + 10);
        list().move(target);
        QVERIFY(list().overlapsMain());
        QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, grip);
        QCOMPARE(list().frameGeometry().right(), mainFrame.right());
        QCOMPARE(list().frameGeometry().top(), mainFrame.bottom() + 2);
    }

    void titleStripButtons()
    {
        main().show();
        // The main window's SpeedButton10 shows the list. The list's SpeedButton10 asks for the
        // main PopupMenu1 at the list's position plus (5, 20). SpeedButton11 hides the list and
        // unchecks the main toggle.
        main().controls().SpeedButton10->click();
        QVERIFY(list().isVisible());
        list().controls().SpeedButton10->click();
        QCOMPARE(popups.size(), 1);
        QCOMPARE(popups.first().menu, main().menus().PopupMenu1);
        QCOMPARE(popups.first().at, list().pos() + QPoint(5, 20));
        list().controls().SpeedButton11->click();
        QVERIFY(!list().isVisible());
        QVERIFY(!main().controls().SpeedButton10->isChecked());
    }

    void rightClickOnTheStripsOpensTheMainMenu()
    {
        // Both the title strip and the toolbar strip must hand a right-click to the main window's
        // menu.
        for (QWidget *strip : {static_cast<QWidget *>(list().controls().Panel2),
                               static_cast<QWidget *>(list().controls().ControlBar1)}) {
            popups.clear();
            // The event is sent directly, so the menu request is recorded at once.
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(3, 3),
                                    strip->mapToGlobal(QPoint(3, 3)));
            QCoreApplication::sendEvent(strip, &click);
            QCOMPARE(popups.size(), 1);
            QCOMPARE(popups.first().menu, main().menus().PopupMenu1);
        }
    }

    void toolbarStripWearsTheMainBackgroundInTheBuiltInLook_data()
    {
        QTest::addColumn<int>("skinMode");
        QTest::addColumn<bool>("worn");
        // Skin mode 0 is the built-in look, in which the strip's Window brush takes the main
        // window's Image1 picture as its texture. In skin mode 1 it does not.
        QTest::newRow("built-in look") << 0 << true;
        QTest::newRow("skinned") << 1 << false;
    }
    void toolbarStripWearsTheMainBackgroundInTheBuiltInLook()
    {
        QFETCH(int, skinMode);
        QFETCH(bool, worn);
        // Any non-empty picture will do: the check below only asks whether a texture is present.
        QPixmap picture(8, 8);
        picture.fill(Qt::red);
        main().controls().Image1->setPixmap(picture);
        main().SkinMode = skinMode;
        list().show();
        const QBrush brush = list().controls().ControlBar1->palette().brush(QPalette::Window);
        QCOMPARE(!brush.texture().isNull(), worn);
    }

    void dropsGoToTheMainWindow()
    {
        QMimeData data;
        // The upper-case ".MP3" is taken and the ".txt" file is not.
        data.setUrls({QUrl::fromLocalFile("/m/a.MP3"), QUrl::fromLocalFile("/m/notes.txt")});
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the window's own handling: without a drag under way, the application
        // would not deliver a drop.
        static_cast<QObject &>(list()).event(&drop);
        QCOMPARE(list().playList().entries(), QStringList{"/m/a.MP3"});
    }

    // Another program hands a name that is not UTF-8 (GBK "曲") percent-encoded in its URI.
    void aDroppedNameKeepsItsBytes()
    {
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), "file:///m/%C7%FA.mp3\r\n");
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject &>(list()).event(&drop);
        // The expected path is built from the raw bytes, so the test checks that they come through
        // unchanged instead of being read as UTF-8.
        QCOMPARE(list().playList().entries(), QStringList{LocalPath::fromBytes("/m/\xC7\xFA.mp3")});
    }
};

QTEST_MAIN(TlstFrmPlayerTest)
#include "TlstFrmPlayerTest.moc"
