#pragma once

#include <QString>

namespace SongText {

// The label a song text carries in the caption, chosen by the first two digits of the view
// code the medium came from: 22… songs have lyrics, the other library categories an
// introduction, the play list and the favourites may hold either.
QString kindLabel(int source);

// The window's text for a record's "内容": the content itself, or a marked blank when the
// library holds none for the entry.
QString bodyText(const QString &content);

// Caption of a song text: kind label, full-width colon, name.
QString caption(int source, const QString &name);

} // namespace SongText
