/*
 * Builds the list window's library texts from a view code, through the category that
 * LibraryCategories maps it to.
 */
#include "LibraryViewTexts.h"

#include "mediadata/LibraryCategories.h"

namespace LibraryViewTexts {

QString title(const QString &categoryTitle)
{
    return QStringLiteral("网络媒体库→") + categoryTitle;
}

QString searchCaption(int listMode, const QString &nodeText)
{
    const int category = LibraryCategories::categoryOf(listMode);
    if (category == 0)
        return QString();
    QString caption = QStringLiteral("搜索") + nodeText;
    // A code above its category's own code is a sub-view, and its category word follows the node
    // text.
    if (listMode > category)
        caption += LibraryCategories::categoryWord(listMode);
    return caption;
}

QString searchHint(int listMode)
{
    // Codes of no category fall to the default and give an empty hint.
    switch (LibraryCategories::categoryOf(listMode)) {
    case 20:
        return QStringLiteral("电视台名称、所在国家/地区、播出时段\n或采用协议类型(如mms、rtsp):");
    case 21:
        return QStringLiteral("电台名称、所在国家/地区、播出时段\n或采用协议类型(如mms、rstp):");
    case 22:
        return QStringLiteral("歌曲名称、所在国家/地区、歌手/作者名字\n或媒体类型(如mp3):");
    case 23:
        return QStringLiteral(
            "电影名称、所在国家/地区、电影题材(如动作片)\n或采用协议(如mms)、媒体类型(如rm、wma):");
    case 24:
        return QStringLiteral("休闲游戏的名称、作者名字、题材(如益智类):");
    default:
        return QString();
    }
}

QString songTextEntry(int listMode)
{
    // Tests the decimal digits: 22 gives "歌词..." and 20 gives "简介...", and any code whose digits
    // contain "22" counts as songs.
    return QString::number(listMode).contains(QLatin1String("22")) ? QStringLiteral("歌词...")
                                                                   : QStringLiteral("简介...");
}

} // namespace LibraryViewTexts
