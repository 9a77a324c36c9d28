/*
 * Turns libmpv's track-list and metadata nodes into MediaTracks and MediumTags. Key lookups here
 * ignore letter case, and a map or array with a null list reads as empty. text, number and flag
 * answer an empty string, 0 or false when a key is absent or of another format, so a missing field
 * never stops a track from being read; only tracks of type audio or sub with a positive id are
 * kept.
 */
#include "MpvTrackList.h"

#include <QStringDecoder>

#include <mpv/client.h>

namespace {

// qstricmp lets "TITLE" match "title"; the first matching entry wins.
const mpv_node *entry(const mpv_node &map, const char *key)
{
    if (map.format != MPV_FORMAT_NODE_MAP || !map.u.list)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i)
        if (qstricmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    return nullptr;
}

QString text(const mpv_node &map, const char *key)
{
    const mpv_node *value = entry(map, key);
    return value && value->format == MPV_FORMAT_STRING ? QString::fromUtf8(value->u.string)
                                                       : QString();
}

// Tags and station titles come as the container or the server wrote them. Most are UTF-8, but
// Chinese stations send their titles in GBK, which is read as GB18030 rather than shown as
// replacement marks.
QString tagText(const mpv_node &map, const char *key)
{
    const mpv_node *value = entry(map, key);
    if (!value || value->format != MPV_FORMAT_STRING)
        return QString();
    const QByteArray bytes(value->u.string);
    // A fresh stateless decoder for each value, so an error from one value never carries into the
    // next; a single invalid UTF-8 sequence sends the whole value to GB18030.
    QStringDecoder utf8(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder gb18030("GB18030");
        text = gb18030.decode(bytes);
    }
    // Leading and trailing white space is dropped from whichever decoding was kept.
    return text.trimmed();
}

qint64 number(const mpv_node &map, const char *key)
{
    const mpv_node *value = entry(map, key);
    return value && value->format == MPV_FORMAT_INT64 ? value->u.int64 : 0;
}

bool flag(const mpv_node &map, const char *key)
{
    const mpv_node *value = entry(map, key);
    return value && value->format == MPV_FORMAT_FLAG && value->u.flag;
}

} // namespace

namespace MpvTrackList {

MediaTracks tracksOf(const mpv_node &trackList)
{
    MediaTracks tracks;
    if (trackList.format != MPV_FORMAT_NODE_ARRAY || !trackList.u.list)
        return tracks;
    for (int i = 0; i < trackList.u.list->num; ++i) {
        const mpv_node &node = trackList.u.list->values[i];
        const QString type = text(node, "type");
        MediaTrack track;
        if (type == QLatin1String("audio"))
            track.kind = MediaTrack::Kind::Audio;
        else if (type == QLatin1String("sub"))
            track.kind = MediaTrack::Kind::Subtitle;
        else
            continue;
        // A track without an integer id reads as 0 and is dropped by the check below.
        track.id = int(number(node, "id"));
        if (track.id <= 0)
            continue;
        track.language = text(node, "lang");
        track.title = text(node, "title");
        track.codec = text(node, "codec");
        // 0 where libmpv gives no channel count, as for caption tracks.
        track.channels = int(number(node, "demux-channel-count"));
        track.selected = flag(node, "selected");
        track.external = flag(node, "external");
        // A caption file added without a title goes by its file name.
        if (track.external && track.title.isEmpty())
            track.title = text(node, "external-filename").section(QLatin1Char('/'), -1);
        tracks.append(track);
    }
    return tracks;
}

MediumTags tagsOf(const mpv_node &metadata)
{
    MediumTags tags;
    // Each tag is looked up ignoring case and is empty when absent; a GBK-encoded icy-title comes
    // out through the GB18030 fallback.
    tags.title = tagText(metadata, "title");
    tags.artist = tagText(metadata, "artist");
    tags.album = tagText(metadata, "album");
    tags.streamTitle = tagText(metadata, "icy-title");
    tags.stationName = tagText(metadata, "icy-name");
    return tags;
}

} // namespace MpvTrackList
