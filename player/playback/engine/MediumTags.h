#pragma once

#include <QString>

// What the medium open says about itself: its own tags once the library has read them, and
// for an Internet radio station the name it broadcasts under and the title of what it plays
// now, which changes as the station moves from song to song.
struct MediumTags
{
    QString title;
    QString artist;
    QString album;
    QString streamTitle; // the station's "StreamTitle" of the moment
    QString stationName; // the station's "icy-name" header

    // What plays now: the station's title of the moment, else the medium's own title.
    QString shownTitle() const { return streamTitle.isEmpty() ? title : streamTitle; }
    // The collection it belongs to: the album, or the station a stream comes from.
    QString shownAlbum() const { return album.isEmpty() ? stationName : album; }

    bool operator==(const MediumTags &other) const
    {
        return title == other.title && artist == other.artist && album == other.album &&
               streamTitle == other.streamTitle && stationName == other.stationName;
    }
    bool operator!=(const MediumTags &other) const { return !(*this == other); }
};
