#pragma once

#include <QString>

#include <functional>

// The player's help: a "help.chm" that the user put into the program folder wins; otherwise
// the user guide that ships beside the program ("guide/index.html"). Both are opened by the
// desktop's own viewer.
namespace HelpFile {

// The desktop's opener of files and addresses.
inline const QString DesktopViewer = QStringLiteral("xdg-open");

QString chmPath(const QString &programFolder);
QString guidePath(const QString &programFolder);

// The words of the box that says no viewer could show the help.
QString noViewerText(const QString &guide);

// Hands the help to the viewer program, each file that exists in turn (the help.chm first,
// then the guide) until the viewer shows one. The viewer runs as a process of its own and
// nothing here waits for it: when it has ended without showing any (the desktop has no
// browser: xdg-open ends with an error), noViewer runs on the window thread with the guide's
// path. False when there is no help file at all (nothing is said then).
bool open(const QString &programFolder, const QString &viewer,
          std::function<void(const QString &guide)> noViewer);

} // namespace HelpFile
