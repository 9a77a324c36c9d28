#pragma once

#include <QString>

class SongTextInterface;
class ToolLauncher;

// The automatic part of the main window's one-second tick: once per medium of the library or
// the favourites, the song text slides in and hides by itself; right after the first such
// display of a run the update tool is started to fetch a new online tip.
class AutoSongText
{
public:
    struct Medium
    {
        int playSource =
            0;         // view the medium was started from: 0 play list, 1 favourites, 2+ library
        QString title; // the current title as the video window shows it
        bool playing = false; // the engine is playing it now
    };

    explicit AutoSongText(ToolLauncher &launcher);

    // The library name to look the song text up by, or the empty text when the medium has
    // none: play-list media never do, favourites only when they came from the library.
    static QString nameFor(int playSource, const QString &title);

    // One tick. songTextShown is the list window's per-medium flag, cleared for each new
    // medium; it is set here by the first display. True when a display was tried; nothing
    // happens without a song-text window (display null).
    bool tick(SongTextInterface *display, bool autoTip, const Medium &medium, bool &songTextShown);

private:
    ToolLauncher &m_launcher;
};
