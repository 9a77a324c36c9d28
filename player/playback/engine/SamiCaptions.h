#pragma once

#include <QByteArray>
#include <QString>

// SAMI caption files as they are found, made into what the player library reads: UTF-8 text
// that opens with an upper-case <SAMI> tag (the demuxer recognises nothing else and then shows
// nothing, silently), holding only the captions of the first language the file declares (the
// decoder would show every language's caption of a moment at once).
namespace SamiCaptions {

// The file's text. UTF-8 and UTF-16 are known by their byte-order marks, UTF-8 also by being
// valid; then the caption text's encoding is guessed; GB18030 when the guess is unsure.
// encoding, when given, receives the name of the encoding read.
QString decode(const QByteArray &bytes, QByteArray *encoding = nullptr);

// The text with its opening tag made upper-case and the captions of every language but the
// first declared one left out.
QString normalised(const QString &text);

// Reads the caption file at path and writes its normalised UTF-8 copy to copyPath. False, with
// the reason, when the file cannot be read or the copy cannot be written.
bool writeNormalisedCopy(const QString &path, const QString &copyPath, QString *error);

} // namespace SamiCaptions
