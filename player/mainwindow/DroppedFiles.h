#pragma once

#include <QString>

namespace DroppedFiles {

// The open dialog's filter as it stands while no list file is being loaded.
extern const QString &DefaultOpenFilter;

// Whether a dropped file goes into the play list: its extension (from the last "." on) is
// not empty and occurs somewhere in the filter text, letter case counting, or names one of
// today's common media kinds the filter lacks (".mp4", ".mkv", ".flac", ... in any case). A
// plain text search, so "d.m" passes by ".midi"; kept that way because people drop such
// files and expect them to play.
bool accepts(const QString &path, const QString &filter);

} // namespace DroppedFiles
