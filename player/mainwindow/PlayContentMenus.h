#pragma once

#include <QString>

namespace PlayContentMenus {

// The file-name part of a path or address: the text after its last path separator or colon,
// the whole text when it has neither.
QString fileNamePart(const QString &path);

} // namespace PlayContentMenus
