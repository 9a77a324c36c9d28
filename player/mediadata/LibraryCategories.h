#pragma once

#include <QString>
#include <QStringList>

// The categories of the network media library and the view codes of the list window's tree:
// 20 to 24 a whole category (television, radio, songs, films, casual games), 200 to 244 one
// region (television, radio, songs) or genre (films, games), whose first two digits name the
// category. Every code has a view of the same records in the database.
namespace LibraryCategories {

// The category (20 to 24) a view code belongs to, or 0 when it names none.
int categoryOf(int code);
// Whether the code names a category, a region or a genre of the library.
bool isLibraryCode(int code);
// The view holding the code's records ("qrytv", "qrymovie_kh", …), or empty for any other code.
QString tableFor(int code);
// Every view code, categories first then their regions and genres, in the tree's order.
QList<int> allCodes();

// The stored "类型" of a category: "1" television … "5" casual games; empty for other codes.
QString typeValue(int code);
// The tree's text of a category ("网络电视"), or of a region or genre ("港澳台", "科幻片").
QString nodeText(int code);
// The word a search window caption adds for a region or genre: "电视台", "电台", "歌曲",
// "电影", "休闲游戏".
QString categoryWord(int code);

// Regions of television, radio and songs, and genres of films and casual games, in tree order.
const QStringList &regionNames();
const QStringList &filmGenres();
const QStringList &gameGenres();

// Films and games keep their genre in "说明"; television, radio and songs their region in a
// column of its own. The position (0 …) of the code's region, or -1 for a code without one.
int regionIndex(int code);
// The genre name of a film or game genre code, or empty.
QString genreName(int code);

} // namespace LibraryCategories
