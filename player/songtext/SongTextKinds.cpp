#include "SongTextKinds.h"

namespace SongText {

QString kindLabel(int source)
{
    // The category is the first two digits of the decimal code, so a region or genre code
    // such as 220 counts as its category 22, never as the television code 2.
    const QString prefix = QString::number(source).left(2);
    if (prefix == QLatin1String("20"))
        return QStringLiteral("电视台简介");
    if (prefix == QLatin1String("21"))
        return QStringLiteral("电台简介");
    if (prefix == QLatin1String("22"))
        return QStringLiteral("歌词");
    if (prefix == QLatin1String("23"))
        return QStringLiteral("电影简介");
    if (prefix == QLatin1String("24"))
        return QStringLiteral("休闲游戏简介");
    return QStringLiteral("歌词/简介");
}

QString bodyText(const QString &content)
{
    if (content.isEmpty())
        return QStringLiteral("\n\t\t(暂无)");
    return content;
}

QString caption(int source, const QString &name)
{
    return kindLabel(source) + QStringLiteral("：") + name;
}

} // namespace SongText
