#pragma once

#include <QList>
#include <QString>

// One sound or caption track of the medium open, as the player library lists it: a film may
// carry several languages and caption streams, and caption files added to it join the list.
struct MediaTrack
{
    enum class Kind { Audio, Subtitle };

    Kind kind = Kind::Audio;
    int id = 0;        // the library's number of the track within its kind, from 1
    QString language;  // as the container names it ("chi", "eng", "zh-Hans"); may be empty
    QString title;     // the track's own name, or a caption file's name; may be empty
    QString codec;     // "ac3", "aac", "subrip"...
    int channels = 0;  // sound tracks: how many channels; 0 when unknown
    bool selected = false;
    bool external = false; // a caption file rather than a stream of the medium

    bool operator==(const MediaTrack &other) const
    {
        return kind == other.kind && id == other.id && language == other.language &&
               title == other.title && codec == other.codec && channels == other.channels &&
               selected == other.selected && external == other.external;
    }
};

using MediaTracks = QList<MediaTrack>;
