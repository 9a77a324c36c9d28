#pragma once

#include <QString>
#include <QStringView>

// Addresses and paths that reach the player from outside (list files, library imports, the
// URL window, the desktop bus) before they become entries. A NUL never belongs in one: the
// player library and the database cut the text there, so the entry shown is not the one
// stored or played. Other control characters (a line feed, a tab, an escape) name nothing in a
// network address and only hide what the address really says; they are legal in a file name
// on Linux, though, so a local path keeps them.
namespace AddressText {

// Whether text names a local file by its absolute path.
bool isLocalPath(QStringView text);

// Whether cleaned(text) would give text back unchanged.
bool isClean(QStringView text);

// text without NUL, and, unless it is a local path, without any other control character
// (U+0000..U+001F, U+007F..U+009F).
QString cleaned(const QString &text);

} // namespace AddressText
