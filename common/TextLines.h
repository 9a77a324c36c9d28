#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Lines of the text files and server answers the programs read: a line ends at CR LF, at a lone
// CR or at a lone LF. Empty lines are kept; a final line break adds no line, and an empty text
// has none. Written back, every line, the last one too, ends with CR LF.
namespace TextLines {

QList<QByteArray> split(const QByteArray &bytes);
QStringList split(const QString &text);

QByteArray joinCrLf(const QList<QByteArray> &lines);
QString joinCrLf(const QStringList &lines);

} // namespace TextLines
