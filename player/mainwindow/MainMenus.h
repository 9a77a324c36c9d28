#pragma once

class QAction;
class QMenu;
class QWidget;

// The main window's three popup menus with their entries under their designer names.
// PopupMenu1 is the main menu, PopupMenu2 holds only the play-content menu of the
// play-content button, PopupMenu3 is the playback menu.
struct MainMenus
{
    QMenu *PopupMenu1 = nullptr;
    QAction *P2 = nullptr;
    QAction *N12 = nullptr;
    QAction *N14 = nullptr;
    QAction *N16 = nullptr;
    QMenu *mplayMenu = nullptr;
    QAction *N11 = nullptr;
    QAction *O1 = nullptr;
    QAction *N15 = nullptr;
    QAction *L1 = nullptr;
    QMenu *S1 = nullptr;
    QMenu *N20 = nullptr;
    QAction *N21 = nullptr;
    QAction *N41 = nullptr;
    QAction *N22 = nullptr;
    QAction *N23 = nullptr;
    QAction *N19 = nullptr;
    QAction *C1 = nullptr;
    QAction *S2 = nullptr;
    QAction *N8 = nullptr;
    QAction *N2 = nullptr;
    QAction *P1 = nullptr;
    QAction *N3 = nullptr;
    QAction *N10 = nullptr;
    QAction *N13 = nullptr;
    QMenu *A1 = nullptr;
    QAction *P3 = nullptr;
    QAction *N25 = nullptr;
    QAction *H1 = nullptr;
    QAction *M1 = nullptr;
    QAction *N1 = nullptr;
    QAction *X1 = nullptr;

    QMenu *PopupMenu2 = nullptr;
    QMenu *playMenu = nullptr;

    QMenu *PopupMenu3 = nullptr;
    QAction *MenuItem1 = nullptr;
    QAction *MenuItem2 = nullptr;
    QAction *N4 = nullptr;
    QAction *MenuItem3 = nullptr;
    QAction *N5 = nullptr;
    QAction *N6 = nullptr;
    QAction *N7 = nullptr;
    QAction *N24 = nullptr;
    QAction *N9 = nullptr;
    QAction *MenuItem4 = nullptr;
    QAction *MenuItem5 = nullptr;
    QAction *N17 = nullptr;

    // Creates every menu and entry with its caption and accelerator. The accelerators are made
    // application-wide by adding their entries to shortcutHost, so they work in every window
    // of the player; the menus are owned by owner.
    void build(QWidget *owner, QWidget *shortcutHost);
};
