#pragma once

#include <QString>
#include <QStringList>

// Which engine plays a medium; 0 before the first one.
enum EngineKindValue { ekNone = 0, ekWmp = 1, ekReal = 3, ekMci = 5 };

// The extension of a path: from its last full stop to its end, full stop included, unless a
// path separator or a colon stands after that full stop; otherwise empty.
QString MediaExtension(const QString &path);

// The engine for a path or address, decided from its text alone.
int GetMediaKind(const QString &path);

// The file-name part of a path or address: the text after its last separator or colon.
QString MediaTitle(const QString &path);

// The open dialog's filter of media files, as it stands while no list file is being loaded.
extern const QString MediaOpenFilter;

// Media kinds common today that MediaOpenFilter predates (".mp4", ".mkv", ".flac", ...),
// extensions with their full stop, in lower case. The engines play them all.
extern const QStringList CurrentMediaExtensions;

// A dialog filter with CurrentMediaExtensions added to its "所有媒体文件" entry, so that the
// entry the open dialog starts on shows the films and albums people have; any other filter
// (a list file's) is returned as it is.
QString WithCurrentMediaKinds(const QString &filter);
