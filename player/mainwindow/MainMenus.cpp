/*
 * Builds the main window's three popup menus from code. Small helpers add each entry, separator or
 * submenu and give it an object name equal to the field it is stored in. accelerate gives chosen
 * entries a key that works in every player window. build must run before any MainMenus field is
 * used, since every field stays null until then.
 */
#include "MainMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace {

// The menu owns the new action, and its object name lets it be looked up by the same name as its
// field.
QAction *entry(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Separators are named too, so every field, separators included, can be found by object name.
QAction *separator(QMenu *menu, const char *name)
{
    QAction *action = menu->addSeparator();
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Both the submenu and its menu action carry the name, so a lookup by that name finds either of
// them.
QMenu *submenu(QMenu *menu, const char *name, const QString &caption)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(QString::fromLatin1(name));
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

// An accelerator that works in every window of the player, as the menu's own keys did.
void accelerate(QAction *action, QWidget *host, const QKeySequence &keys)
{
    action->setShortcut(keys);
    action->setShortcutContext(Qt::ApplicationShortcut);
    // A shortcut only fires for an action that belongs to a widget. Adding the action to the host
    // gives it one without adding an entry to the host's own menus.
    host->addAction(action);
}

} // namespace

void MainMenus::build(QWidget *owner, QWidget *shortcutHost)
{
    PopupMenu1 = new QMenu(owner);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    P2 = entry(PopupMenu1, "P2", QStringLiteral("播放光盘"));
    N12 = entry(PopupMenu1, "N12", QStringLiteral("搜索并播放..."));
    accelerate(N12, shortcutHost, QKeySequence(Qt::CTRL | Qt::Key_T));
    N14 = entry(PopupMenu1, "N14", QStringLiteral("弹开光驱"));
    accelerate(N14, shortcutHost, QKeySequence(Qt::CTRL | Qt::Key_E));
    N16 = separator(PopupMenu1, "N16");
    mplayMenu = submenu(PopupMenu1, "mplayMenu", QStringLiteral("播放内容"));
    N11 = separator(PopupMenu1, "N11");
    O1 = entry(PopupMenu1, "O1", QStringLiteral("打开..."));
    accelerate(O1, shortcutHost, QKeySequence(Qt::CTRL | Qt::Key_O));
    N15 = entry(PopupMenu1, "N15", QStringLiteral("网上播放..."));
    L1 = entry(PopupMenu1, "L1", QStringLiteral("媒体列表"));
    accelerate(L1, shortcutHost, QKeySequence(Qt::CTRL | Qt::Key_L));
    S1 = submenu(PopupMenu1, "S1", QStringLiteral("设置"));
    N20 = submenu(S1, "N20", QStringLiteral("换肤"));
    N21 = entry(N20, "N21", QStringLiteral("原始界面"));
    N41 = entry(N20, "N41", QStringLiteral("前次界面"));
    N22 = separator(N20, "N22");
    N23 = entry(N20, "N23", QStringLiteral("载入界面..."));
    N19 = separator(S1, "N19");
    C1 = entry(S1, "C1", QStringLiteral("播放设置"));
    accelerate(C1, shortcutHost, QKeySequence(Qt::CTRL | Qt::Key_R));
    S2 = entry(S1, "S2", QStringLiteral("音频控制"));
    accelerate(S2, shortcutHost, QKeySequence(Qt::CTRL | Qt::Key_A));
    N8 = separator(S1, "N8");
    N2 = entry(S1, "N2", QStringLiteral("系统设置(&B)..."));
    P1 = entry(S1, "P1", QStringLiteral("媒体属性(&P)..."));
    N3 = separator(PopupMenu1, "N3");
    N10 = entry(PopupMenu1, "N10", QStringLiteral("显示播放界面"));
    // N10 becomes the menu's default entry, which Qt draws in bold.
    PopupMenu1->setDefaultAction(N10);
    N13 = entry(PopupMenu1, "N13", QStringLiteral("自动播放光盘"));
    A1 = submenu(PopupMenu1, "A1", QStringLiteral("关于(&A)"));
    P3 = entry(A1, "P3", QStringLiteral("在线升级(&P)..."));
    N25 = separator(A1, "N25");
    H1 = entry(A1, "H1", QStringLiteral("帮助(&H)"));
    M1 = entry(A1, "M1", QStringLiteral("关于&Velmaris..."));
    N1 = separator(PopupMenu1, "N1");
    X1 = entry(PopupMenu1, "X1", QStringLiteral("退出(&X)"));
    // The mark of these entries is set later from the window's state; here they only become able
    // to carry it.
    for (QAction *checkable : {N10, N13, L1, C1, S2})
        checkable->setCheckable(true);

    PopupMenu2 = new QMenu(owner);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    playMenu = submenu(PopupMenu2, "playMenu", QStringLiteral("播放内容"));
    playMenu->menuAction()->setCheckable(true);

    PopupMenu3 = new QMenu(owner);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    // The key names after the full-width spaces are caption text only: none of these four entries
    // gets a shortcut here.
    MenuItem1 = entry(PopupMenu3, "MenuItem1", QStringLiteral("前进　　　 →"));
    MenuItem2 = entry(PopupMenu3, "MenuItem2", QStringLiteral("后退　　　←"));
    N4 = entry(PopupMenu3, "N4", QStringLiteral("下一首　　Page Down"));
    MenuItem3 = entry(PopupMenu3, "MenuItem3", QStringLiteral("上一首　　Page Up"));
    N5 = separator(PopupMenu3, "N5");
    N6 = entry(PopupMenu3, "N6", QStringLiteral("静音"));
    accelerate(N6, shortcutHost, QKeySequence(Qt::CTRL | Qt::Key_M));
    N7 = entry(PopupMenu3, "N7", QStringLiteral("全屏"));
    // Escape is application-wide as well, so it reaches N7 from any active player window.
    accelerate(N7, shortcutHost, QKeySequence(Qt::Key_Escape));
    N24 = entry(PopupMenu3, "N24", QStringLiteral("字幕..."));
    N9 = separator(PopupMenu3, "N9");
    // These two repeat the accelerators of C1 and S2. A second shortcut on the same keys
    // would make both ambiguous, so they only show the keys; C1 and S2 take them.
    MenuItem4 = entry(PopupMenu3, "MenuItem4", QStringLiteral("播放控制\tCtrl+R"));
    MenuItem5 = entry(PopupMenu3, "MenuItem5", QStringLiteral("音频控制\tCtrl+A"));
    N17 = entry(PopupMenu3, "N17", QStringLiteral("歌词..."));
    // N17 starts hidden, and nothing in this file shows it.
    N17->setVisible(false);
    for (QAction *checkable : {N6, N7})
        checkable->setCheckable(true);
}
