#pragma once

#include <QByteArray>
#include <QString>

// The text files the programs write are GB18030: byte for byte GBK for every GBK character,
// and nothing is lost for a character GBK lacks.
namespace Gb18030 {

QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);

} // namespace Gb18030
