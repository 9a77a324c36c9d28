#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Lines of the text files and server answers the programs read: a line ends at CR LF, at a lone
// CR or at a lone LF. Empty lines are kept; a final line break adds no line, and an empty text
// has none. Written back, every line, the last one too, ends with CR LF.
namespace TextLines {

// Hands each line of text (a QStringView or QByteArrayView) to take, as a view into it: no
// string is made for a line.
template <typename View, typename Take>
void forEachLine(View text, Take &&take)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        take(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        take(text.sliced(start));
}

QList<QByteArray> split(const QByteArray &bytes);
QStringList split(const QString &text);

QByteArray joinCrLf(const QList<QByteArray> &lines);
QString joinCrLf(const QStringList &lines);

} // namespace TextLines
