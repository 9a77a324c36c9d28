#include "mainwindow/PlayContentMenus.h"
#include "MainWindowFixture.h"
#include "playback/PlaybackController.h"

#include <QAction>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// The play-content menus make their actions only when they open: what was added, marked or
// emptied while they were closed must show all the same.
class PlayContentMenusTest : public QObject
{
    Q_OBJECT

private:
    // OneFolder: every file under one folder entry, as a search of one large folder adds them.
    enum Shape { Flat, Grouped, OneFolder };

    static QMenu *menuNamed(const MainWindowFixture &f, const QString &name)
    {
        return name == QLatin1String("playMenu") ? f.main->menus().playMenu
                                                 : f.main->menus().mplayMenu;
    }

    static void add(MainWindowFixture &f, QMenu *menu, int shape, const QString &name)
    {
        const QString folder = QStringLiteral("/media/专辑/");
        if (shape == Flat)
            f.main->AddPlayMenuItem(folder + name, menu);
        else
            f.main->AddGroupedPlayMenuItem(folder, name, menu);
    }

    // The file entries the menu shows once opened, its folder and range submenus opened too.
    static QList<QAction *> openedFiles(QMenu *menu)
    {
        QList<QAction *> files;
        for (QAction *entry : MainWindowFixture::openedEntries(menu)) {
            if (QMenu *submenu = entry->menu())
                files.append(openedFiles(submenu));
            else
                files.append(entry);
        }
        return files;
    }

    static QStringList hints(const QList<QAction *> &entries)
    {
        QStringList paths;
        for (const QAction *entry : entries)
            paths.append(entry->toolTip());
        return paths;
    }

    // File i of a long menu: a flat entry, a file in a folder of its own (a folder entry), or
    // a file of the one folder.
    static QString longPath(int shape, int i)
    {
        return shape == Grouped ? QStringLiteral("/media/长%1/missing-%1.mp3").arg(i)
                                : QStringLiteral("/media/长/missing-%1.mp3").arg(i);
    }

    // Adds files from..count-1 of a long menu.
    static void fillLong(MainWindowFixture &f, QMenu *menu, int shape, int count, int from = 0)
    {
        for (int i = from; i < count; ++i) {
            const QString path = longPath(shape, i);
            if (shape == Flat) {
                f.main->AddPlayMenuItem(path, menu);
            } else {
                const int cut = int(path.lastIndexOf(QLatin1Char('/'))) + 1;
                f.main->AddGroupedPlayMenuItem(path.left(cut), path.mid(cut), menu);
            }
        }
    }

    static QStringList longPaths(int shape, int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths.append(longPath(shape, i));
        return paths;
    }

    // The menu that lists the files of a long menu: the menu itself, or its one folder entry.
    static QMenu *fileList(QMenu *menu, int shape)
    {
        if (shape != OneFolder)
            return menu;
        const QList<QAction *> top = MainWindowFixture::openedEntries(menu);
        return top.size() == 1 ? top.constFirst()->menu() : nullptr;
    }

    static QStringList captions(const QList<QAction *> &entries)
    {
        QStringList texts;
        for (const QAction *entry : entries)
            texts.append(entry->text());
        return texts;
    }

    static void addColumns()
    {
        QTest::addColumn<QString>("menuName");
        QTest::addColumn<int>("shape");
        QTest::newRow("playMenu, flat") << QStringLiteral("playMenu") << int(Flat);
        QTest::newRow("playMenu, grouped") << QStringLiteral("playMenu") << int(Grouped);
        QTest::newRow("mplayMenu, flat") << QStringLiteral("mplayMenu") << int(Flat);
        QTest::newRow("mplayMenu, grouped") << QStringLiteral("mplayMenu") << int(Grouped);
    }

private slots:
    void entriesAddedWhileClosedShowWhenOpened_data() { addColumns(); }
    void entriesAddedWhileClosedShowWhenOpened()
    {
        QFETCH(QString, menuName);
        QFETCH(int, shape);
        MainWindowFixture f;
        QMenu *menu = menuNamed(f, menuName);
        add(f, menu, shape, QStringLiteral("a.mp3"));
        add(f, menu, shape, QStringLiteral("b & c.mp3"));
        QVERIFY(menu->actions().isEmpty()); // nothing is made before the menu opens
        const QList<QAction *> first = openedFiles(menu);
        QCOMPARE(hints(first), (QStringList{QStringLiteral("/media/专辑/a.mp3"),
                                            QStringLiteral("/media/专辑/b & c.mp3")}));
        QCOMPARE(first.at(1)->text(), QStringLiteral("b && c.mp3"));

        add(f, menu, shape, QStringLiteral("d.mp3"));
        const QList<QAction *> second = openedFiles(menu);
        QCOMPARE(hints(second).size(), 3);
        QCOMPARE(hints(second).constLast(), QStringLiteral("/media/专辑/d.mp3"));
        // Grouped additions of one folder stay under one folder entry however often it opens.
        QCOMPARE(MainWindowFixture::openedEntries(menu).size(), shape == Flat ? 3 : 1);
    }

    void marksStayWithTheirEntries_data() { addColumns(); }
    void marksStayWithTheirEntries()
    {
        QFETCH(QString, menuName);
        QFETCH(int, shape);
        MainWindowFixture f;
        QMenu *menu = menuNamed(f, menuName);
        const PlayContentMenu &content = f.main->playContent(menu);
        add(f, menu, Flat, QStringLiteral("missing-a.mp3"));
        add(f, menu, shape, QStringLiteral("missing-b.mp3"));
        QPointer<QAction> chosen = openedFiles(menu).at(1);
        // The medium cannot be played; the mark turns all the same, and the entry keeps it.
        f.main->PlayMenuItemClick(chosen);
        QVERIFY(chosen->isChecked());
        QVERIFY(content.model().items().at(1).files.constFirst().checked);

        // Entries added and taken out around it leave the mark where it belongs.
        add(f, menu, Flat, QStringLiteral("missing-c.mp3"));
        f.main->playContent(menu).removeRows({0});
        QList<QAction *> shown = openedFiles(menu);
        QCOMPARE(hints(shown), (QStringList{QStringLiteral("/media/专辑/missing-b.mp3"),
                                            QStringLiteral("/media/专辑/missing-c.mp3")}));
        QVERIFY(shown.at(0)->isChecked());
        QVERIFY(!shown.at(1)->isChecked());

        // Chosen from the menu, the mark turns back on the entry now first.
        shown.at(0)->trigger();
        QVERIFY(!shown.at(0)->isChecked());
        QVERIFY(!content.model().items().at(0).files.constFirst().checked);
        shown.at(1)->trigger();
        QVERIFY(content.model().items().at(1).files.constFirst().checked);
    }

    void clearingEmptiesBothMenus_data()
    {
        QTest::addColumn<bool>("openedBefore");
        QTest::newRow("never opened") << false;
        QTest::newRow("opened before") << true;
    }
    void clearingEmptiesBothMenus()
    {
        QFETCH(bool, openedBefore);
        MainWindowFixture f;
        const MainMenus &m = f.main->menus();
        for (QMenu *menu : {m.playMenu, m.mplayMenu}) {
            add(f, menu, Flat, QStringLiteral("x.mp3"));
            add(f, menu, Grouped, QStringLiteral("y.mp3"));
            if (openedBefore)
                f.main->PlayMenuItemClick(openedFiles(menu).constFirst());
        }
        for (QMenu *menu : {m.playMenu, m.mplayMenu}) {
            f.main->ClearPlayMenu(menu);
            QVERIFY(menu->actions().isEmpty());
            QVERIFY(MainWindowFixture::openedEntries(menu).isEmpty());
        }
        // A path added again after emptying comes without the mark it had.
        add(f, m.playMenu, Flat, QStringLiteral("x.mp3"));
        const QList<QAction *> refilled = openedFiles(m.playMenu);
        QCOMPARE(refilled.size(), 1);
        QVERIFY(!refilled.constFirst()->isChecked());
    }

    void mainMenuShowsPlayContentOnlyWithEntries_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<bool>("shown");
        QTest::newRow("none") << QStringList{} << false << false;
        QTest::newRow("one flat entry") << QStringList{"flat"} << false << true;
        QTest::newRow("one grouped entry") << QStringList{"grouped"} << false << true;
        QTest::newRow("emptied again") << QStringList{"flat", "grouped"} << true << false;
    }
    void mainMenuShowsPlayContentOnlyWithEntries()
    {
        QFETCH(QStringList, added);
        QFETCH(bool, cleared);
        QFETCH(bool, shown);
        MainWindowFixture f;
        QMenu *menu = f.main->menus().mplayMenu;
        for (const QString &shape : std::as_const(added))
            add(f, menu, shape == QLatin1String("flat") ? Flat : Grouped, QStringLiteral("a.mp3"));
        if (cleared)
            f.main->ClearPlayMenu(menu);
        f.main->PopupMenu1Popup();
        QCOMPARE(menu->menuAction()->isVisible(), shown);
        // Preparing the main menu makes no entries: that waits until the submenu opens.
        QVERIFY(menu->actions().isEmpty());
        QCOMPARE(MainWindowFixture::openedEntries(menu).isEmpty(), !shown);
    }

    // A menu of more than a thousand entries, or a folder entry of more than a thousand files,
    // shows them in submenus of a thousand, captioned with their range; a submenu makes its
    // entries only when it opens.
    void longMenusShowRangesOfAThousand_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("ranges"); // none: the entries stand in the menu itself
        QTest::newRow("999") << int(Flat) << 999 << QStringList{};
        QTest::newRow("1000") << int(Flat) << 1000 << QStringList{};
        QTest::newRow("1001") << int(Flat) << 1001 << QStringList{"1–1000", "1001"};
        QTest::newRow("2500")
            << int(Flat) << 2500 << QStringList{"1–1000", "1001–2000", "2001–2500"};
        QTest::newRow("2500 folder entries")
            << int(Grouped) << 2500
            << QStringList{"1–1000", "1001–2000", "2001–2500"};
        QTest::newRow("folder of 999") << int(OneFolder) << 999 << QStringList{};
        QTest::newRow("folder of 1000") << int(OneFolder) << 1000 << QStringList{};
        QTest::newRow("folder of 1001") << int(OneFolder) << 1001 << QStringList{"1–1000", "1001"};
        QTest::newRow("folder of 2500")
            << int(OneFolder) << 2500 << QStringList{"1–1000", "1001–2000", "2001–2500"};
    }
    void longMenusShowRangesOfAThousand()
    {
        QFETCH(int, shape);
        QFETCH(int, count);
        QFETCH(QStringList, ranges);
        MainWindowFixture f;
        QMenu *menu = f.main->menus().mplayMenu;
        fillLong(f, menu, shape, count);
        const QStringList expected = longPaths(shape, count);

        QMenu *list = fileList(menu, shape);
        QVERIFY(list);
        const QList<QAction *> top = MainWindowFixture::openedEntries(list);
        if (ranges.isEmpty()) {
            QCOMPARE(top.size(), count);
            QCOMPARE(hints(openedFiles(list)), expected);
            return;
        }
        QCOMPARE(captions(top), ranges);
        for (QAction *range : top)
            QVERIFY(range->menu()->actions().isEmpty());
        QStringList shown;
        for (QAction *range : top) {
            shown += hints(openedFiles(range->menu()));
            QVERIFY(range->menu()->actions().size() <= PlayContentMenu::PageSize);
        }
        QCOMPARE(shown, expected);
    }

    void entryOfTheThirdRangePlaysAndKeepsItsMark_data()
    {
        QTest::addColumn<int>("shape");
        QTest::newRow("flat entries") << int(Flat);
        QTest::newRow("files of one folder") << int(OneFolder);
    }
    void entryOfTheThirdRangePlaysAndKeepsItsMark()
    {
        QFETCH(int, shape);
        MainWindowFixture f;
        QMenu *menu = f.main->menus().playMenu;
        fillLong(f, menu, shape, 2500);
        QMenu *third = MainWindowFixture::openedEntries(fileList(menu, shape)).at(2)->menu();
        QAction *entry = MainWindowFixture::openedEntries(third).at(42);
        QSignalSpy opening(&f.main->playback(), &PlaybackController::mediumOpening);
        entry->trigger();
        QCOMPARE(opening.count(), 1);
        QCOMPARE(opening.at(0).at(0).toString(), QStringLiteral("missing-2042.mp3"));
        QCOMPARE(entry->data().toString(), longPath(shape, 2042)); // what was played
        QVERIFY(entry->isChecked());
        // The mark is kept on that file alone, so it shows again where the file stands.
        QList<int> marked;
        const QList<PlayMenuModel::Item> &items = f.main->playContent(menu).model().items();
        int file = 0;
        for (const PlayMenuModel::Item &item : items)
            for (const PlayMenuModel::File &each : item.files) {
                if (each.checked)
                    marked.append(file);
                ++file;
            }
        QCOMPARE(marked, QList<int>{2042});
    }

    // A folder opened while short and grown past a thousand files shows ranges: marks made
    // before and after show in the range that holds their file, and clearing the marks
    // reaches every range opened.
    void folderMarksLandInTheirRanges()
    {
        MainWindowFixture f;
        QMenu *menu = f.main->menus().mplayMenu;
        const PlayContentMenu &content = f.main->playContent(menu);
        fillLong(f, menu, OneFolder, 900);
        QMenu *folder = fileList(menu, OneFolder);
        f.main->PlayMenuItemClick(MainWindowFixture::openedEntries(folder).at(850));
        fillLong(f, menu, OneFolder, 2500, 900);

        QList<QAction *> ranges = MainWindowFixture::openedEntries(folder);
        QCOMPARE(captions(ranges), (QStringList{"1–1000", "1001–2000", "2001–2500"}));
        MainWindowFixture::openedEntries(ranges.at(2)->menu()).at(42)->trigger();
        QList<int> marks;
        const QList<QAction *> files = openedFiles(folder);
        for (int i = 0; i < files.size(); ++i)
            if (files.at(i)->isChecked())
                marks.append(i);
        QCOMPARE(marks, (QList<int>{850, 2042}));
        QCOMPARE(hints(files), longPaths(OneFolder, 2500));
        const QList<PlayMenuModel::File> &model = content.model().items().constFirst().files;
        QVERIFY(model.at(850).checked && model.at(2042).checked);

        f.main->playContent(menu).uncheckAll();
        for (QAction *file : openedFiles(folder))
            QVERIFY2(!file->isChecked(), qPrintable(file->toolTip()));
        QVERIFY(!model.at(850).checked && !model.at(2042).checked);
    }

    // Files added to the last folder while it is open show at once: the open folder regroups
    // into ranges, and an open range fills up to a thousand.
    void addingToAnOpenFolder_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("openRange"); // -1: the folder's own files are open
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("ranges");
        QTest::newRow("grows past a thousand") << 900 << -1 << 1100 << QStringList{"1–1000", "1001–1100"};
        QTest::newRow("open range fills up") << 1500 << 1 << 2200
                                             << QStringList{"1–1000", "1001–2000", "2001–2200"};
    }
    void addingToAnOpenFolder()
    {
        QFETCH(int, before);
        QFETCH(int, openRange);
        QFETCH(int, after);
        QFETCH(QStringList, ranges);
        MainWindowFixture f;
        QMenu *menu = f.main->menus().playMenu;
        fillLong(f, menu, OneFolder, before);
        menu->popup(QPoint(0, 0));
        QMenu *folder = menu->actions().constFirst()->menu();
        folder->popup(QPoint(40, 0));
        QMenu *range = nullptr;
        if (openRange >= 0) {
            range = folder->actions().at(openRange)->menu();
            range->popup(QPoint(80, 0));
            QCOMPARE(range->actions().size(), before - openRange * PlayContentMenu::PageSize);
        }
        QVERIFY(menu->isVisible() && folder->isVisible());

        fillLong(f, menu, OneFolder, after, before);
        // Nothing opens again: the menus that are open follow by themselves.
        QTRY_COMPARE_WITH_TIMEOUT(captions(folder->actions()), ranges, 5000);
        if (range) {
            QTRY_COMPARE_WITH_TIMEOUT(range->actions().size(), PlayContentMenu::PageSize, 5000);
            QCOMPARE(hints(range->actions()).constLast(), longPath(OneFolder, 1999));
        }
        QCOMPARE(hints(openedFiles(folder)), longPaths(OneFolder, after));
        menu->hide();
    }

    // Entries taken out before or around the marked one: the ranges follow the new count,
    // and the mark shows on its entry in the range that now holds it.
    void removingEntriesRegroupsThem_data()
    {
        QTest::addColumn<int>("marked");
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<QStringList>("ranges");
        QTest::addColumn<int>("markedRange"); // -1: the entries stand in the menu itself
        QTest::addColumn<int>("markedRow");   // within that range
        QTest::newRow("the first entry")
            << 2042 << QList<int>{0}
            << QStringList{"1–1000", "1001–2000", "2001–2499"} << 2 << 41;
        QTest::newRow("across three ranges")
            << 2042 << QList<int>{5, 1500, 2499}
            << QStringList{"1–1000", "1001–2000", "2001–2497"} << 2 << 40;
        QTest::newRow("moves the mark back a range")
            << 1001 << QList<int>{3, 4} << QStringList{"1–1000", "1001–2000", "2001–2498"}
            << 0 << 999;
        QList<int> tail;
        for (int row = 1000; row < 2500; ++row)
            tail.append(row);
        QTest::newRow("down to a thousand") << 500 << tail << QStringList{} << -1 << 500;
    }
    void removingEntriesRegroupsThem()
    {
        QFETCH(int, marked);
        QFETCH(QList<int>, removed);
        QFETCH(QStringList, ranges);
        QFETCH(int, markedRange);
        QFETCH(int, markedRow);
        MainWindowFixture f;
        QMenu *menu = f.main->menus().playMenu;
        fillLong(f, menu, Flat, 2500);
        // Every range opened once, so each has actions that the removal must not leave stale.
        const QList<QAction *> before = MainWindowFixture::openedEntries(menu);
        for (QAction *range : before)
            MainWindowFixture::openedEntries(range->menu());
        QMenu *holder = before.at(marked / PlayContentMenu::PageSize)->menu();
        f.main->PlayMenuItemClick(holder->actions().at(marked % PlayContentMenu::PageSize));

        f.main->playContent(menu).removeRows(removed);
        const QList<QAction *> top = MainWindowFixture::openedEntries(menu);
        QList<QAction *> marks;
        QStringList shown;
        if (ranges.isEmpty()) {
            QVERIFY(top.constFirst()->menu() == nullptr);
            shown = hints(top);
            QVERIFY(top.at(markedRow)->isChecked());
            for (QAction *entry : top)
                if (entry->isChecked())
                    marks.append(entry);
        } else {
            QCOMPARE(captions(top), ranges);
            for (int r = 0; r < top.size(); ++r) {
                const QList<QAction *> entries = MainWindowFixture::openedEntries(top.at(r)->menu());
                shown += hints(entries);
                for (QAction *entry : entries)
                    if (entry->isChecked())
                        marks.append(entry);
                if (r == markedRange)
                    QVERIFY(entries.at(markedRow)->isChecked());
            }
        }
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.constFirst()->toolTip(), longPath(Flat, marked));
        QStringList expected;
        for (int i = 0; i < 2500; ++i)
            if (!removed.contains(i))
                expected.append(longPath(Flat, i));
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(PlayContentMenusTest)
#include "PlayContentMenusTest.moc"
