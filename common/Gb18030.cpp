#include "Gb18030.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Gb18030 {

// QStringConverter::encodingForName() does not know GB18030 in Qt 6.4; the constructors that
// take a name reach it through ICU.
QByteArray encode(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder("GB18030");
    return decoder.decode(bytes);
}

} // namespace Gb18030
