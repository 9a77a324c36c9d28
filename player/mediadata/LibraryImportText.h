#pragma once

#include <QByteArray>
#include <QString>

// The text of a list written by another player, in whatever encoding it was saved.
//
// UTF-8 (and plain ASCII) is read as UTF-8, and a ".m3u8" always is. Bytes that are valid
// GB18030 are read as GB18030 unless ICU's charset detector is sure of another encoding: a
// short Chinese name fits a dozen encodings about as well, and GBK is what most lists that are
// not UTF-8 here are written in. Anything else is read in the encoding, among those ICU's
// detector proposes, that gives the most plausible words: letters of one script, no symbols
// or unassigned characters inside a word, no capital after a small letter. The detector's own
// confidence says little about a few dozen bytes (a cp1251 list of three titles rates
// ISO-8859-1 above windows-1251), the words say more.
namespace LibraryImportText {

QString decode(const QByteArray &bytes, bool forceUtf8);

} // namespace LibraryImportText
