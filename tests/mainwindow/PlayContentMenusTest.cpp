#include "mainwindow/PlayContentMenus.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QPointer>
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
};

QTEST_MAIN(PlayContentMenusTest)
#include "PlayContentMenusTest.moc"
