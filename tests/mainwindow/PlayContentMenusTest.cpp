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
    enum Shape { Flat, Grouped };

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

    // The file entries the menu shows once opened, folder entries opened too.
    static QList<QAction *> openedFiles(QMenu *menu)
    {
        QList<QAction *> files;
        for (QAction *entry : MainWindowFixture::openedEntries(menu)) {
            if (QMenu *group = entry->menu())
                files.append(group->actions());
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

    // Entry i of a long menu: a flat one, or a file in a folder of its own (a folder entry).
    static QString longPath(int shape, int i)
    {
        return shape == Flat ? QStringLiteral("/media/长/missing-%1.mp3").arg(i)
                             : QStringLiteral("/media/长%1/missing-%1.mp3").arg(i);
    }

    static void fillLong(MainWindowFixture &f, QMenu *menu, int shape, int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString path = longPath(shape, i);
            if (shape == Flat) {
                f.main->AddPlayMenuItem(path, menu);
            } else {
                const int cut = int(path.lastIndexOf(QLatin1Char('/'))) + 1;
                f.main->AddGroupedPlayMenuItem(path.left(cut), path.mid(cut), menu);
            }
        }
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

    // A menu of more than a thousand entries shows them in submenus of a thousand, captioned
    // with their range; a submenu makes its entries only when it opens.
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
    }
    void longMenusShowRangesOfAThousand()
    {
        QFETCH(int, shape);
        QFETCH(int, count);
        QFETCH(QStringList, ranges);
        MainWindowFixture f;
        QMenu *menu = f.main->menus().mplayMenu;
        fillLong(f, menu, shape, count);
        QStringList expected;
        for (int i = 0; i < count; ++i)
            expected.append(longPath(shape, i));

        const QList<QAction *> top = MainWindowFixture::openedEntries(menu);
        if (ranges.isEmpty()) {
            QCOMPARE(hints(openedFiles(menu)), expected);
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

    void entryOfTheThirdRangePlaysAndKeepsItsMark()
    {
        MainWindowFixture f;
        QMenu *menu = f.main->menus().playMenu;
        fillLong(f, menu, Flat, 2500);
        QMenu *third = MainWindowFixture::openedEntries(menu).at(2)->menu();
        QAction *entry = MainWindowFixture::openedEntries(third).at(42);
        QSignalSpy opening(&f.main->playback(), &PlaybackController::mediumOpening);
        entry->trigger();
        QCOMPARE(opening.count(), 1);
        QCOMPARE(opening.at(0).at(0).toString(), QStringLiteral("missing-2042.mp3"));
        QVERIFY(entry->isChecked());
        QVERIFY(f.main->playContent(menu).model().items().at(2042).files.constFirst().checked);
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
