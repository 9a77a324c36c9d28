#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <QList>

class PlayList;
class QWidget;
class TMixer;

// What the other windows ask of the main window. TmainFrm implements it; the shell hands it
// to each window at start-up. The player itself (play, stop, the current medium) is reached
// through the PlaybackController, not through here.
class MainWindowInterface
{
public:
    // The main window itself, for placing a window beside it or bringing it to the front.
    virtual QWidget *mainWidget() = 0;

    // The main menu (PopupMenu1) at a screen point, opened as every popup of the player is.
    virtual void openMainMenu(const QPoint &globalPos) = 0;
    // The refresh of the transport buttons (UpdateButtons).
    virtual void UpdateButtons() = 0;
    // Files dropped on another window go the main window's way (AcceptDroppedFiles).
    virtual void AcceptDroppedFiles(const QStringList &paths) = 0;
    // The open dialog's filter (OpenFilter); the list window swaps it while it asks for a
    // list file, and dropped files are checked against the text in force.
    virtual QString openFilter() const = 0;
    virtual void setOpenFilter(const QString &filter) = 0;
    // The main window's background picture while the built-in look is in force (SkinMode 0);
    // a null pixmap under a skin.
    virtual QPixmap builtInBackground() const = 0;
    // The list window was closed by its own button: the list button comes up.
    virtual void listWindowClosed() = 0;
    // The master-output mixer; null until the sound card's mixer has been opened.
    virtual TMixer *Mixer1() const = 0;

    // The play-content menu (playMenu), which mirrors the play list.
    virtual void clearPlayMenu() = 0;
    virtual void addToPlayMenu(const QString &path) = 0;
    // Whether the menu holds exactly the play list's entries, flat and in order.
    virtual bool playMenuMirrors(const PlayList &playList) const = 0;
    virtual void uncheckPlayMenu() = 0;
    // Takes out the entries at the given rows (ascending); only when it mirrors the list.
    virtual void removeFromPlayMenu(const QList<int> &ascendingRows) = 0;

protected:
    ~MainWindowInterface() = default;
};
