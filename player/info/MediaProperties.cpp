/*
 * Splits a slash-separated path at its last slash and joins the two parts into the text of the
 * properties box.
 */
#include "MediaProperties.h"

namespace MediaProperties {

QString fileName(const QString &path)
{
    // With no slash, lastIndexOf gives -1, so the whole path is the name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString folder(const QString &path)
{
    const qsizetype separator = path.lastIndexOf(QLatin1Char('/'));
    if (separator < 0)
        return QString();
    if (separator == 0)
        return QStringLiteral("/");
    return path.left(separator);
}

QString text(const QString &path)
{
    return QStringLiteral("媒体文件:") + fileName(path) + QLatin1Char('\n') +
           QStringLiteral("位置:") + folder(path) + QLatin1Char('\n') +
           QStringLiteral("作者:\n版权:\n播放速率:");
}

} // namespace MediaProperties
