#pragma once

#include <QString>

// Where the programs find their files. Both programs are installed side by side, so the
// program folder is shared; when it cannot be written (an install under /usr), both fall back
// to the same per-user folder by the same rule, so they still meet in one settings file.
namespace AppPaths {

// Folder of the running program file.
QString programFolder();

// The file that marks an installed program folder (see writableFolder).
extern const char InstalledMarkerName[];

// The program folder when it can be written and is not an installed one, otherwise
// $XDG_CONFIG_HOME/velmaris, by default ~/.config/velmaris (created on demand). An installed
// folder carries InstalledMarkerName: root, or a user who installed into a prefix of their own,
// could write there, but the settings and data of a shared install belong to each user.
QString writableFolder();

// Full path of the shared settings file "plyset.ini".
QString settingsFile();

// Joins a folder and a name with the platform's separator; the one place that knows it.
QString joinPath(const QString &folder, const QString &name);

// Overrides the program folder; tests use it to run against a folder of their own.
void setProgramFolderForTesting(const QString &folder);

} // namespace AppPaths
