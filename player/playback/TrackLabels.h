#pragma once

#include "MediaTracks.h"

#include <QString>

// The words a track goes by in the "音轨" and "字幕轨" menus: its language in that language's
// own name (Chinese sound as 国语 or 粤语, as the discs and films sold here say it), its title,
// and for sound the format and the channels, "国语 (AC3 5.1)"; a track that tells nothing of
// itself is counted, "音轨 2".
namespace TrackLabels {

// A language code of the container (ISO 639-1 or -2, with a script or region after it) in
// its own words; kind decides between spoken and written Chinese. The code itself when it is
// unknown; empty for none.
QString languageName(const QString &code, MediaTrack::Kind kind);

// The menu entry of track, the number-th of its kind (from 1).
QString label(const MediaTrack &track, int number);

} // namespace TrackLabels
