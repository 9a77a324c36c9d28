#pragma once

#include "playback/PlaybackLists.h"

class QWidget;

// What the main window asks of the list window, besides what the playback controller asks
// (PlaybackLists: the play list, the favourites, the view in force). TlstFrm implements it;
// the shell hands it to the main window at start-up.
class ListWindowInterface : public PlaybackLists
{
public:
    // The list window itself: shown, hidden and moved with the main window.
    virtual QWidget *listWidget() = 0;
    // The view the current medium was started from (PlaySource).
    virtual int playSource() const = 0;
    // Switches from a library view back to the play list (dropped files were added to it).
    virtual void showPlayListView() = 0;
    // The song text of the current medium has shown by itself (SongTextShown); the automatic
    // display sets it so that it shows once per medium.
    virtual bool songTextShown() const = 0;
    virtual void setSongTextShown(bool shown) = 0;
    // The look: framed (a tool-window frame, no own title strip, no toolbar picture) under a
    // skin, unframed in the built-in look.
    virtual void setFramed(bool framed) = 0;
    // The window's show handling, run again after its layout changed: it copies the main
    // window's built-in background into the toolbar strip and docks under the main window.
    virtual void FormShow() = 0;

protected:
    ~ListWindowInterface() = default;
};
