#pragma once

#include "MediaTracks.h"
#include "MediumTags.h"

#include <QString>

struct mpv_node;

// What libmpv's "track-list" and "metadata" properties say, in the player's own terms.
namespace MpvTrackList {

// The sound and caption tracks of a "track-list" node (pictures are left out); empty for a
// node that is no list.
MediaTracks tracksOf(const mpv_node &trackList);

// The tags of a "metadata" node (keys in any letter case, as containers write them: "title",
// "TITLE", "artist"...), with a station's "icy-title" and "icy-name"; empty where it has none.
MediumTags tagsOf(const mpv_node &metadata);

} // namespace MpvTrackList
