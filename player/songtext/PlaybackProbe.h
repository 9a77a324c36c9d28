#pragma once

#include <QString>

#include <functional>

// What the song-text window reads of the playing medium to follow it: which medium plays and
// where it is. Handed in by the shell, so the window knows no playback class; both reads are
// of values the player already holds (no disk, no engine round trip).
struct PlaybackProbe
{
    std::function<QString()> currentFile;     // path or address of the medium; empty for none
    std::function<double()> positionSeconds;  // where it plays now, in seconds

    bool isSet() const { return currentFile && positionSeconds; }
};
