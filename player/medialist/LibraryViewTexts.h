#pragma once

#include <QString>

// Texts of the list window's library views.
namespace LibraryViewTexts {

// The title strip of a library view: "网络媒体库→" and the category's title.
QString title(const QString &categoryTitle);

// The caption of the search window: "搜索" and the selected node's text, followed by the
// category word when a region or genre is shown ("搜索日韩歌曲", "搜索网络歌曲"). Empty for
// a view code outside the library.
QString searchCaption(int listMode, const QString &nodeText);
// The hint under "您可以输入" for the category of the view code ("\n" a line break).
QString searchHint(int listMode);

// "歌词..." for songs, "简介..." for the other categories.
QString songTextEntry(int listMode);

} // namespace LibraryViewTexts
