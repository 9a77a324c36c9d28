/*
 * Converts list files between bytes and text. Decoding is chosen by a leading byte order mark,
 * then the requested encoding, then a UTF-8 validity test. Encoding always writes GB18030, and
 * lines split at any break and join with CRLF.
 */
#include "ListText.h"

#include "Gb18030.h"

#include <QStringDecoder>

namespace ListText {
namespace {
const QByteArray Utf8Bom("\xEF\xBB\xBF");

template <typename Text, typename Char>
QList<Text> splitAtLineBreaks(const Text &text, Char cr, Char lf)
{
    QList<Text> lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = text.at(i);
        if (c != cr && c != lf)
            continue;
        lines.append(text.mid(start, i - start));
        if (c == cr && i + 1 < size && text.at(i + 1) == lf)
            ++i;
        start = i + 1;
    }
    // A final break adds no empty line, and empty text gives an empty list.
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}
} // namespace

QString decode(const QByteArray &bytes, Encoding encoding)
{
    // A byte order mark wins over the requested encoding.
    if (bytes.startsWith(Utf8Bom))
        return QString::fromUtf8(bytes.mid(Utf8Bom.size()));
    if (encoding == Encoding::Utf8)
        return QString::fromUtf8(bytes);
    if (encoding == Encoding::Gb18030)
        return Gb18030::decode(bytes);

    return isUtf8(bytes) ? QString::fromUtf8(bytes) : Gb18030::decode(bytes);
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    Q_UNUSED(decoded);
    // Empty input has no error, so it counts as UTF-8.
    return !utf8.hasError();
}

QByteArray encode(const QString &text)
{
    return Gb18030::encode(text);
}

QStringList splitLines(const QString &text)
{
    return splitAtLineBreaks(text, QChar(u'\r'), QChar(u'\n'));
}

QList<QByteArray> splitLines(const QByteArray &bytes)
{
    return splitAtLineBreaks(bytes, '\r', '\n');
}

QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        // The last line gets a CRLF too; no lines give empty text.
        text += QLatin1String("\r\n");
    }
    return text;
}

} // namespace ListText
