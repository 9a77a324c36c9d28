#pragma once

#include <QString>

namespace MediaProperties {

// The text of the media properties box for the current medium's path (empty when none):
// its file name and folder, then the labels of the facts the player does not know.
QString text(const QString &path);

// The file name and the folder of a path, split at its last separator; the root folder keeps
// its separator ("/a.mp3" lies in "/").
QString fileName(const QString &path);
QString folder(const QString &path);

} // namespace MediaProperties
