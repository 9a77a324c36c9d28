#pragma once

class Favourites;
class PlayList;

// What the playback controller needs of the window that shows the media lists: the lists
// themselves (media data), the view in force, and the marks it sets when a medium starts.
// The list window implements it; the shell hands it to the controller at start-up.
class PlaybackLists
{
public:
    virtual PlayList &playList() const = 0;
    virtual Favourites &favourites() const = 0;
    // The view shown now: 0 play list, 1 favourites, 2 and up a library category (ListMode).
    virtual int listMode() const = 0;
    // A medium is being started from `view` (PlaySource).
    virtual void setPlaySource(int view) = 0;
    // The medium started: its song text has not shown by itself yet (SongTextShown).
    virtual void clearSongTextShown() = 0;
    // Plays the favourite in the current row, as a double click on it does.
    virtual void playCurrentFavourite() = 0;

protected:
    ~PlaybackLists() = default;
};
