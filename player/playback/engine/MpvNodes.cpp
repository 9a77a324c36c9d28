/*
 * Reads entries out of libmpv's node trees. value() searches a map key by key with exact,
 * case-sensitive comparison, and the other functions build on it to read a size, spot station
 * headers or find tracks in a track list. Each checks the node's format before it touches u.list,
 * and answers null, an empty size or false when the node is not the kind expected.
 */
#include "MpvNodes.h"

#include <QByteArray>

#include <mpv/client.h>

namespace MpvNodes {

const mpv_node *value(const mpv_node &map, const char *key)
{
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    // A linear scan; when a key occurs twice, the first entry wins.
    for (int i = 0; i < map.u.list->num; ++i)
        if (qstrcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    return nullptr;
}

QSize size(const mpv_node &map, const char *widthKey, const char *heightKey)
{
    const mpv_node *width = value(map, widthKey);
    const mpv_node *height = value(map, heightKey);
    // Both entries must be integers above zero: demux-w 1920 with demux-h 0 gives an empty QSize
    // rather than 1920x0.
    if (width && height && width->format == MPV_FORMAT_INT64 &&
        height->format == MPV_FORMAT_INT64 && width->u.int64 > 0 && height->u.int64 > 0)
        return QSize(int(width->u.int64), int(height->u.int64));
    return QSize();
}

bool hasStationHeader(const mpv_node &metadata)
{
    if (metadata.format != MPV_FORMAT_NODE_MAP)
        return false;
    for (int i = 0; i < metadata.u.list->num; ++i) {
        // Only the first four bytes are compared, ignoring case, so "ICY-NAME" and "icy-br" both
        // count.
        if (qstrnicmp(metadata.u.list->keys[i], "icy-", 4) == 0)
            return true;
    }
    return false;
}

bool hasTrackOfType(const mpv_node &tracks, const char *type)
{
    if (tracks.format != MPV_FORMAT_NODE_ARRAY)
        return false;
    for (int i = 0; i < tracks.u.list->num; ++i) {
        // An entry that is no map, or has no string "type", is passed over because value() then
        // answers null.
        const mpv_node *kind = value(tracks.u.list->values[i], "type");
        if (kind && kind->format == MPV_FORMAT_STRING && qstrcmp(kind->u.string, type) == 0)
            return true;
    }
    return false;
}

PictureTrack pictureTrackOf(const mpv_node &tracks)
{
    if (tracks.format != MPV_FORMAT_NODE_ARRAY)
        return {};
    for (int i = 0; i < tracks.u.list->num; ++i) {
        const mpv_node &track = tracks.u.list->values[i];
        const mpv_node *type = value(track, "type");
        const mpv_node *albumArt = value(track, "albumart");
        // A video track whose albumart flag is set is skipped; a missing or non-flag albumart
        // counts as a real picture. The first track left is returned even without a declared size,
        // as present with an empty size.
        if (!type || type->format != MPV_FORMAT_STRING || qstrcmp(type->u.string, "video") != 0)
            continue;
        if (albumArt && albumArt->format == MPV_FORMAT_FLAG && albumArt->u.flag)
            continue;
        return {true, size(track, "demux-w", "demux-h")};
    }
    return {};
}

} // namespace MpvNodes
