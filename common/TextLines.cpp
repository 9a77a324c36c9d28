/*
 * Splits byte and text buffers into owned lines by copying each view that forEachLine yields, and
 * joins lines back by ending each one with CR LF.
 */
#include "TextLines.h"

namespace TextLines {
namespace {

// Appends crlf after every line, so an empty list gives an empty text and {"a", ""} gives
// "a\r\n\r\n".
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
    QList<QByteArray> lines;
    forEachLine(QByteArrayView(bytes),
                [&](QByteArrayView line) { lines.append(line.toByteArray()); });
    return lines;
}

QStringList split(const QString &text)
{
    QStringList lines;
    forEachLine(QStringView(text), [&](QStringView line) { lines.append(line.toString()); });
    return lines;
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
