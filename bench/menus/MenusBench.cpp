// Times the main window's two play-content menus with 100,000 entries: filling them (flat
// entries, as the list window does, and grouped ones, as the media search does), thinning
// and emptying them while closed, each of which should take at most 0.2 s, and opening the
// filled menu, one of its range submenus, and emptying it once opened, each within 0.3 s;
// the same for one folder entry of 100,000 files.
// Run with a display (Xvfb) or QT_QPA_PLATFORM=offscreen.
#include "ScratchPlayer.h"
#include "mainwindow/PlayContentMenus.h"
#include "mainwindow/TmainFrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>

#include "BenchReport.h"

#include <cstdio>
#include <utility>

namespace {
const int EntryCount = 100000;
const int FilesPerFolder = 20;

QStringList makePaths()
{
    QStringList paths;
    paths.reserve(EntryCount);
    for (int i = 0; i < EntryCount; ++i)
        paths.append(
            QStringLiteral("/home/user/音乐/专辑%1/歌曲 %2.mp3").arg(i / FilesPerFolder).arg(i));
    return paths;
}

// Steps with a goal report against it; the others only report their time.
// Opens the menu as the user does and lets it lay out and paint, then closes it.
qint64 openAndClose(QMenu *menu)
{
    QElapsedTimer timer;
    timer.start();
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    menu->repaint();
    const qint64 elapsed = timer.nsecsElapsed();
    menu->hide();
    QCoreApplication::processEvents();
    return elapsed;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ScratchPlayer player;
    TmainFrm &main = player.mainWindow();
    QMenu *playMenu = main.menus().playMenu;
    QMenu *mplayMenu = main.menus().mplayMenu;
    const QStringList paths = makePaths();
    bool allMet = true;
    QElapsedTimer timer;

    timer.start();
    for (const QString &path : paths)
        main.AddPlayMenuItem(path, playMenu);
    allMet &= BenchReport::step("fill playMenu with 100,000 flat entries", timer.nsecsElapsed());

    QList<int> everyHundredth;
    for (int row = 7; row < EntryCount; row += 100)
        everyHundredth.append(row);
    timer.start();
    main.playContent(playMenu).removeRows(everyHundredth);
    main.playContent(playMenu).uncheckAll();
    allMet &= BenchReport::step("remove 1,000 scattered entries, clear marks", timer.nsecsElapsed());

    timer.start();
    main.ClearPlayMenu(playMenu);
    allMet &= BenchReport::step("empty playMenu (never opened)", timer.nsecsElapsed());

    QList<std::pair<QString, QString>> folderAndName;
    for (const QString &path : paths) {
        const int cut = path.lastIndexOf(QLatin1Char('/')) + 1;
        folderAndName.append({path.left(cut), path.mid(cut)});
    }
    timer.start();
    for (const auto &[folder, name] : std::as_const(folderAndName)) {
        // Both menus group alike, as the media search fills them.
        const QString before = main.MenuFolder;
        main.AddGroupedPlayMenuItem(folder, name, playMenu);
        main.MenuFolder = before;
        main.AddGroupedPlayMenuItem(folder, name, mplayMenu);
    }
    allMet &= BenchReport::step("fill both menus with 100,000 grouped entries", timer.nsecsElapsed());
    if (main.playContent(mplayMenu).model().items().size() != EntryCount / FilesPerFolder)
        return 2;

    timer.start();
    main.PopupMenu1Popup();
    allMet &= BenchReport::step("prepare the main menu (mplayMenu shown)", timer.nsecsElapsed());
    if (!mplayMenu->menuAction()->isVisible())
        return 2;

    timer.start();
    main.ClearPlayMenu(playMenu);
    main.ClearPlayMenu(mplayMenu);
    allMet &= BenchReport::step("empty both menus (never opened)", timer.nsecsElapsed());

    // Opened, a menu this long shows range submenus of PlayContentMenu::PageSize entries,
    // each made when it opens: the first opening and the emptying after it have a 0.3 s goal.
    const int PageSize = PlayContentMenu::PageSize;
    for (const QString &path : paths)
        main.AddPlayMenuItem(path, playMenu);
    allMet &= BenchReport::stepWithin("open playMenu of 100,000 flat entries",
                                      openAndClose(playMenu), 0.3);
    if (playMenu->actions().size() != (EntryCount + PageSize - 1) / PageSize)
        return 2;
    BenchReport::step("open it again, unchanged", openAndClose(playMenu), false);
    QMenu *range = playMenu->actions().at(50)->menu();
    allMet &= BenchReport::stepWithin("open one range of 1,000 entries", openAndClose(range), 0.3);
    if (range->actions().size() != PageSize)
        return 2;
    timer.start();
    for (int i = 0; i < 100; ++i)
        main.AddPlayMenuItem(paths.at(i), playMenu);
    BenchReport::step("add 100 entries to the opened menu", timer.nsecsElapsed(), false);
    BenchReport::step("open it again", openAndClose(playMenu), false);
    timer.start();
    main.playContent(playMenu).removeRows(everyHundredth);
    BenchReport::step("remove 1,000 scattered entries of the opened menu", timer.nsecsElapsed(), false);
    BenchReport::step("open it again", openAndClose(playMenu), false);
    const int left = EntryCount + 100 - int(everyHundredth.size());
    if (playMenu->actions().size() != (left + PageSize - 1) / PageSize)
        return 2;
    range = playMenu->actions().at(50)->menu();
    allMet &= BenchReport::stepWithin("open the range again (made afresh)", openAndClose(range), 0.3);
    timer.start();
    main.ClearPlayMenu(playMenu);
    allMet &= BenchReport::stepWithin("empty playMenu after it was opened", timer.nsecsElapsed(), 0.3);

    // One folder entry of 100,000 files, as a search of one huge folder adds them: the folder
    // submenu shows range submenus too, each made when it opens.
    const QString bigFolder = QStringLiteral("/home/user/音乐/全部/");
    timer.start();
    for (int i = 0; i < EntryCount; ++i)
        main.AddGroupedPlayMenuItem(bigFolder, QStringLiteral("歌曲 %1.mp3").arg(i), playMenu);
    BenchReport::step("fill playMenu with one folder of 100,000 files", timer.nsecsElapsed(), false);
    allMet &= BenchReport::stepWithin("open playMenu holding the folder", openAndClose(playMenu), 0.3);
    if (playMenu->actions().size() != 1 || !playMenu->actions().constFirst()->menu())
        return 2;
    QMenu *bigMenu = playMenu->actions().constFirst()->menu();
    playMenu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    allMet &= BenchReport::stepWithin("open the folder of 100,000 files", openAndClose(bigMenu), 0.3);
    if (bigMenu->actions().size() != (EntryCount + PageSize - 1) / PageSize)
        return 2;
    range = bigMenu->actions().at(50)->menu();
    allMet &= BenchReport::stepWithin("open one range of its files", openAndClose(range), 0.3);
    if (range->actions().size() != PageSize)
        return 2;
    playMenu->hide();
    QCoreApplication::processEvents();
    timer.start();
    main.ClearPlayMenu(playMenu);
    allMet &= BenchReport::stepWithin("empty playMenu after the folder was opened",
                                      timer.nsecsElapsed(), 0.3);

    return allMet ? 0 : 1;
}
