#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The player's help: a "help.chm" that the user put into the program folder wins; otherwise
// the user guide that ships beside the program ("guide/index.html"). Both are opened by the
// desktop's own viewer.
namespace HelpFile {

using Opener = std::function<bool(const QUrl &)>;

QString chmPath(const QString &programFolder);
QString guidePath(const QString &programFolder);

// Opens the help; false when there is none to open (or no viewer took it). Says nothing
// either way: a missing help is no error worth a box.
bool open(const QString &programFolder, const Opener &opener);

// QDesktopServices::openUrl.
bool openWithDesktop(const QUrl &url);

} // namespace HelpFile
