#pragma once

#include <QStringList>

class QWidget;

// What the main and list windows ask of the media search and the disc handling. The search
// library implements it (SearchService); the shell hands it to both windows at start-up.
class SearchInterface
{
public:
    // Search and play: the main window's SpeedButton6 and N12.
    virtual void searchAndPlay() = 0;
    // Search and add to the play list: the list window's ToolButton5.
    virtual void searchAndAdd(QWidget *listWindow) = 0;
    // Play the disc: SpeedButton4 and P2.
    virtual void playDisc() = 0;
    // Open or close the drive door, by the eject button's hint: ejectbtn and N14.
    virtual void ejectOrClose() = 0;
    // Automatic disc play on or off: N13.
    virtual void switchAutoPlay() = 0;
    // The optical drives' roots, in order (GetCdDrives); quick.
    virtual QStringList cdDrives() = 0;

protected:
    ~SearchInterface() = default;
};
