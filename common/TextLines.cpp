#include "TextLines.h"

namespace TextLines {
namespace {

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
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

template <typename Text, typename Lines>
Text joinWithCrLf(const Lines &lines, const Text &crlf)
{
    Text text;
    for (const Text &line : lines) {
        text += line;
        text += crlf;
    }
    return text;
}

} // namespace

QList<QByteArray> split(const QByteArray &bytes)
{
    return splitAtLineBreaks(bytes, '\r', '\n');
}

QStringList split(const QString &text)
{
    return splitAtLineBreaks(text, QChar(u'\r'), QChar(u'\n'));
}

QByteArray joinCrLf(const QList<QByteArray> &lines)
{
    return joinWithCrLf(lines, QByteArray("\r\n"));
}

QString joinCrLf(const QStringList &lines)
{
    return joinWithCrLf(lines, QStringLiteral("\r\n"));
}

} // namespace TextLines
