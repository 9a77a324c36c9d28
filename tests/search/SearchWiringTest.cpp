/*
 * Builds the main window through MainWindowFixture and checks that the search and disc commands
 * reach its real widgets. The play list view's search button fills the list and groups finds by
 * folder in both play menus. Esc in the wait window only cancels. The eject button, its entry, the
 * disc entries and the timers follow drive changes and settings. The SearchService is found as a
 * child of the main window, and its walk is held on a semaphore while the wait window is used.
 */
#include "../mainwindow/MainWindowFixture.h"
#include "TempFolder.h"
#include "TreeBuilder.h"
#include "interfaces/SearchInterface.h"
#include "mainwindow/PlayContentMenus.h"
#include "mediadata/PlayList.h"
#include "search/SearchCommands.h"
#include "search/SearchRun.h"
#include "search/SearchService.h"
#include "search/TsearchDlg.h"
#include "search/TseekFrm.h"
#include "ui_TlstFrm.h"
#include "ui_TmainFrm.h"
#include "ui_TsearchDlg.h"

#include <QApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The search and disc commands as the windows wire them at start-up.
class SearchWiringTest : public QObject
{
    Q_OBJECT

    static TseekFrm *waitWindow()
    {
        // Only a visible wait window counts; one merely hidden after a cancel reads as none.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *wait = qobject_cast<TseekFrm *>(widget); wait && wait->isVisible())
                return wait;
        return nullptr;
    }

private slots:
    void listSearchGroupsFindsByFolderInBothMenus()
    {
        MainWindowFixture f;
        TempFolder tree;
        makeTree(tree.path(), {"A/x.mp3", "A/y.mp3", "A/B/z.mp3"});
        auto *button = f.list->controls().ToolButton5;
        QVERIFY(!button->isHidden()); // the play list view offers it now
        QCOMPARE(button->toolTip(), QStringLiteral("搜索"));
        // Only the start folder is set, so the handling stays as the list search presets it.
        f.dialogs.dialogHandler = [&](QDialog *dialog) {
            auto *search = static_cast<TsearchDlg *>(dialog);
            search->controls().Edit1->setText(tree.file("A/"));
            search->accept();
            return int(QDialog::Accepted);
        };
        button->click();

        const QString a = tree.file("A/"), b = tree.file("A/B/");
        // Polled, since the walk finishes on its own thread.
        QTRY_COMPARE_WITH_TIMEOUT(f.list->playList().entries(),
                                  (QStringList{a + "x.mp3", a + "y.mp3", b + "z.mp3"}), 10000);
        for (QMenu *menu : {f.main->menus().playMenu, f.main->menus().mplayMenu}) {
            const auto &items = f.main->playContent(menu).model().items();
            // One entry per folder, so A's two files share the first entry.
            QCOMPARE(items.size(), 2); // two files in one folder: one folder entry
            QCOMPARE(items[0].folder, a);
            QCOMPARE(items[0].files.size(), 2);
            // A folder's files are kept in name order.
            QCOMPARE(items[0].files[1].path, a + "y.mp3");
            QCOMPARE(items[1].folder, b);
        }
        QCOMPARE(f.dialogs.calls.value(0).caption, QStringLiteral("搜索媒体文件添加到列表中"));
    }

    // Esc in the search's wait window cancels the search and does nothing else: the player's
    // key table, which takes Esc for the full-screen button, does not hear of it.
    void escInTheWaitWindowOnlyCancels()
    {
        MainWindowFixture f;
        TempFolder tree;
        makeTree(tree.path(), {"A/x.mp3"});
        f.list->playList().replaceAll({QStringLiteral("/old/x.mp3")});
        f.dialogs.dialogHandler = [&](QDialog *dialog) {
            auto *search = static_cast<TsearchDlg *>(dialog);
            search->controls().Edit1->setText(tree.file("A/"));
            search->accept();
            return int(QDialog::Accepted);
        };
        auto *service = f.main->findChild<SearchService *>();
        QVERIFY(service);
        QSemaphore release;
        // Holds the walk in its first folder so the wait window stays up for the key press.
        service->search().search().virtualFolder = [&](const QString &, QStringList *) {
            release.tryAcquire(1, 10000);
            return false;
        };
        QSignalSpy done(&service->search(), &SearchCommands::finished);
        const bool fullScreenBefore = f.main->FullScreen;
        f.main->controls().SpeedButton6->click();
        TseekFrm *wait = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((wait = waitWindow()), 5000);
        // Made after the window shows, so only the Esc below can count.
        QSignalSpy fullScreenButton(f.main->controls().fullscrnbtn, &QAbstractButton::clicked);
        QSignalSpy fullScreenEntry(f.main->menus().N7, &QAction::triggered);
        QTest::keyClick(wait, Qt::Key_Escape);
        // The cancel may have finished before the wait begins; the spy then already holds it.
        QVERIFY(done.wait(5000) || !done.isEmpty());
        // Released only after the search has ended, so the cancel cannot have waited for the walk.
        release.release(1000);
        QCOMPARE(fullScreenButton.size(), 0);
        QCOMPARE(fullScreenEntry.size(), 0);
        QCOMPARE(f.main->FullScreen, fullScreenBefore);
        // The cancelled search leaves the old list as it was.
        QCOMPARE(f.list->playList().entries(), QStringList{"/old/x.mp3"});
        QVERIFY(!waitWindow());
        QTRY_VERIFY_WITH_TIMEOUT(!SearchRun::running(), 10000);
    }

    // The eject button and its entry follow the drives as they come and go.
    void ejectFollowsTheDrives()
    {
        MainWindowFixture f;
        QAbstractButton *eject = f.main->controls().ejectbtn;
        QAction *entry = f.main->menus().N14;
        // One drive enables both the button and the entry.
        f.main->drivesChanged({QStringLiteral("/dev/sr0/")});
        QVERIFY(eject->isEnabled());
        QVERIFY(entry->isEnabled());
        QCOMPARE(f.main->CdDrives, QStringList{QStringLiteral("/dev/sr0/")});
        // A refresh of the buttons does not disable eject while a drive is known.
        f.main->UpdateButtons();
        QVERIFY(eject->isEnabled());
        // An empty drive list disables both again.
        f.main->drivesChanged({});
        QVERIFY(!eject->isEnabled());
        QVERIFY(!entry->isEnabled());
    }

    void discEntriesFollowTheSettings()
    {
        MainWindowFixture f;
        const MainMenus &m = f.main->menus();
        QVERIFY(m.P2->isEnabled() && m.N12->isEnabled() && m.N13->isEnabled());
        QVERIFY(f.main->controls().SpeedButton4->isEnabled());
        QVERIFY(f.main->controls().SpeedButton6->isEnabled());
        // Timer2 runs exactly when AutoPlay is on.
        QCOMPARE(f.main->Timer2->isActive(), f.main->AutoPlay);
        QVERIFY(f.main->Timer3->isActive());
        const bool before = f.main->AutoPlay;
        // Toggling the entry flips AutoPlay and starts or stops Timer2 with it.
        m.N13->trigger();
        QCOMPARE(f.main->AutoPlay, !before);
        QCOMPARE(f.main->Timer2->isActive(), !before);
    }

    void ejectButtonChangesFaceAndHint()
    {
        MainWindowFixture f;
        QAbstractButton *eject = f.main->controls().ejectbtn;
        QCOMPARE(eject->toolTip(), QStringLiteral("弹开光驱"));
        // Face 0 with its new hint.
        f.main->setEjectFace(0, QStringLiteral("关闭光驱"));
        // The entry's text is set from the hint when the menu pops up. The tooltip and accessible
        // name follow the hint as well.
        f.main->PopupMenu1Popup();
        QCOMPARE(f.main->menus().N14->text(), QStringLiteral("关闭光驱"));
        QCOMPARE(eject->toolTip(), QStringLiteral("关闭光驱"));
        QCOMPARE(eject->accessibleName(), QStringLiteral("关闭光驱"));
    }
};

// QTEST_MAIN creates the QApplication that the main window needs.
QTEST_MAIN(SearchWiringTest)
#include "SearchWiringTest.moc"
