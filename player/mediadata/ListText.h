#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text rules shared by the list files and the favourites file. We write GB18030 (byte for byte
// GBK for every GBK character, nothing lost for the others); we read UTF-8 when the bytes say
// so, because lists written by other programs on this platform usually are UTF-8, and GB18030
// otherwise.
namespace ListText {

enum class Encoding { Detect, Utf8, Gb18030 };

// Decodes file bytes: UTF-8 when a UTF-8 byte-order mark leads (it is dropped), when forced, or
// (Detect) when the bytes are valid UTF-8; GB18030 otherwise.
QString decode(const QByteArray &bytes, Encoding encoding = Encoding::Detect);
QByteArray encode(const QString &text);
// Whether bytes are valid UTF-8 (plain ASCII is).
bool isUtf8(const QByteArray &bytes);

} // namespace ListText
