// Shows the main window with its "播放内容" button menu opened down to a folder entry of 2,500
// files, which lists its files in three range submenus, the last of them open; for the
// README's screenshot: run under Xvfb with a window manager, take the screen after three
// seconds; it ends after five.
#include "ScratchPlayer.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/TmainFrm.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTimer>

namespace {
// Opens the submenu of the entry at the given row of an open menu, as hovering it does.
void openRow(QMenu *menu, int row)
{
    if (row < menu->actions().size())
        menu->setActiveAction(menu->actions().at(row));
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ScratchPlayer player;
    TmainFrm &main = player.mainWindow();
    QMenu *playMenu = main.menus().playMenu;
    const QString small = QStringLiteral("/home/user/音乐/民乐/");
    const QString large = QStringLiteral("/home/user/音乐/全部歌曲/");
    for (int i = 1; i <= 12; ++i)
        main.AddGroupedPlayMenuItem(small, QStringLiteral("民乐 %1.mp3").arg(i, 2, 10, QLatin1Char('0')), playMenu);
    for (int i = 1; i <= 2500; ++i)
        main.AddGroupedPlayMenuItem(large, QStringLiteral("歌曲%1.mp3").arg(i, 4, 10, QLatin1Char('0')), playMenu);

    main.move(20, 20);
    main.show();
    QMenu *buttonMenu = main.menus().PopupMenu2;
    QTimer::singleShot(1000, [&] {
        QCursor::setPos(main.mapToGlobal(QPoint(main.width() - 60, 30)));
        main.SpeedButton5Click(); // runs the menu until it closes
    });
    QTimer::singleShot(1400, [&] { openRow(buttonMenu, 0); });
    QTimer::singleShot(1800, [&] { openRow(playMenu, 1); });
    QTimer::singleShot(2200, [&] {
        QMenu *large = playMenu->actions().at(1)->menu();
        if (argc > 1 && large)
            openRow(large, 2);
    });
    QTimer::singleShot(5000, &app, [] {
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    return app.exec();
}
