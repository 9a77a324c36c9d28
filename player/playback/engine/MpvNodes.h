#pragma once

#include <QSize>

struct mpv_node;

// Reading what libmpv answers as nodes: track lists, metadata and picture parameters.
namespace MpvNodes {

// The entry of a map under key; null when absent or when map is no map.
const mpv_node *value(const mpv_node &map, const char *key);

// A size from two integer entries of a map; empty when either is missing or not positive.
QSize size(const mpv_node &map, const char *widthKey, const char *heightKey);

// Whether a medium's metadata holds the headers an Internet radio station sends
// ("icy-name", "icy-br", ...).
bool hasStationHeader(const mpv_node &metadata);

// Whether a track list holds a track of the type ("audio", "video", "sub").
bool hasTrackOfType(const mpv_node &tracks, const char *type);

// The medium's first picture track (cover art of an audio file does not count) and the size
// it declares, empty where the container gives none, as with MPEG-4 Visual in MP4, which keeps
// it in the stream's own header that only the decoder reads.
struct PictureTrack
{
    bool present = false;
    QSize size;
};
PictureTrack pictureTrackOf(const mpv_node &tracks);

} // namespace MpvNodes
