/*
 * Maps the library's view codes to views, type values and tree texts through one fixed table of
 * five categories, codes 20 to 24. A region or genre code is its category's code times ten plus
 * the position of a view suffix, so 235 is films' sixth suffix and names "qrymovie_kh". subIndex
 * checks such codes, categoryOf turns either kind into its category, and the other lookups go
 * through those two. Texts for region and genre codes come from three separate name lists indexed
 * by the same position as the suffixes.
 */
#include "mediadata/LibraryCategories.h"

namespace LibraryCategories {
namespace {

struct Category
{
    int code;
    const char *table;
    const char *type;
    const char *text;
    const char *word;
    // Suffixes of the region or genre views, in tree order.
    QStringList suffixes;
};

const QList<Category> &categories()
{
    // A function-local static is built on the first call; the table's order is the order allCodes
    // reports.
    static const QList<Category> list{
        {20, "qrytv", "1", "网络电视", "电视台", {"cn", "hmt", "jk", "ea"}},
        {21, "qryradio", "2", "网络电台", "电台", {"cn", "hmt", "jk", "ea"}},
        {22, "qrysong", "3", "网络歌曲", "歌曲", {"cn", "hmt", "jk", "ea"}},
        {23, "qrymovie", "4", "网络电影", "电影", {"dz", "xj", "yq", "kb", "jx", "kh", "ll", "dh"}},
        {24, "qrygame", "5", "休闲游戏", "休闲游戏", {"ty", "yz", "gs", "ym", "yy"}},
    };
    return list;
}

const Category *find(int category)
{
    for (const Category &item : categories())
        if (item.code == category)
            return &item;
    return nullptr;
}

// The position of a region or genre code among its category's, or -1.
int subIndex(int code)
{
    // The range test alone would accept codes such as 249; the suffix count rejects them. For
    // example, 227 gives -1 because songs have four suffixes, while 235 gives 5.
    if (code < 200 || code > 249)
        return -1;
    const Category *category = find(code / 10);
    const int index = code % 10;
    return category && index < category->suffixes.size() ? index : -1;
}

} // namespace

int categoryOf(int code)
{
    // A category code maps to itself, a valid sub-code to its first two digits (213 gives 21), and
    // anything else to 0.
    if (find(code))
        return code;
    return subIndex(code) >= 0 ? code / 10 : 0;
}

bool isLibraryCode(int code)
{
    return categoryOf(code) != 0;
}

QString tableFor(int code)
{
    const Category *category = find(categoryOf(code));
    if (!category)
        return QString();
    const QString table = QString::fromLatin1(category->table);
    const int index = subIndex(code);
    return index < 0 ? table : table + QLatin1Char('_') + category->suffixes.at(index);
}

QList<int> allCodes()
{
    QList<int> codes;
    // Gives 20 to 24 first, then 200 to 203, 210 to 213, 220 to 223, 230 to 237 and 240 to 244.
    for (const Category &category : categories())
        codes.append(category.code);
    for (const Category &category : categories())
        for (int index = 0; index < category.suffixes.size(); ++index)
            codes.append(category.code * 10 + index);
    return codes;
}

QString typeValue(int code)
{
    const Category *category = find(categoryOf(code));
    return category ? QString::fromLatin1(category->type) : QString();
}

QString nodeText(int code)
{
    const Category *category = find(categoryOf(code));
    if (!category)
        return QString();
    if (code == category->code)
        return QString::fromUtf8(category->text);
    const int index = subIndex(code);
    // Film and game codes take their genre list; every other sub-code is a television, radio or
    // song region: 241 gives "益智类", 201 gives "港澳台".
    if (code == 23 * 10 + index)
        return filmGenres().at(index);
    if (code == 24 * 10 + index)
        return gameGenres().at(index);
    return regionNames().at(index);
}

QString categoryWord(int code)
{
    const Category *category = find(categoryOf(code));
    return category ? QString::fromUtf8(category->word) : QString();
}

const QStringList &regionNames()
{
    static const QStringList names{QStringLiteral("中国内地"), QStringLiteral("港澳台"),
                                   QStringLiteral("日韩"), QStringLiteral("欧美等")};
    return names;
}

const QStringList &filmGenres()
{
    static const QStringList names{QStringLiteral("动作片"), QStringLiteral("喜剧片"),
                                   QStringLiteral("言情片"), QStringLiteral("恐怖片"),
                                   QStringLiteral("惊险片"), QStringLiteral("科幻片"),
                                   QStringLiteral("伦理片"), QStringLiteral("动画片")};
    return names;
}

const QStringList &gameGenres()
{
    static const QStringList names{QStringLiteral("运动类"), QStringLiteral("益智类"),
                                   QStringLiteral("故事类"), QStringLiteral("幽默类"),
                                   QStringLiteral("音乐类")};
    return names;
}

int regionIndex(int code)
{
    const int category = categoryOf(code);
    // Only television, radio and songs have regions; a whole-category code such as 21 also yields
    // -1 through subIndex.
    if (category < 20 || category > 22)
        return -1;
    return subIndex(code);
}

QString genreName(int code)
{
    const int index = subIndex(code);
    if (index < 0)
        return QString();
    // Region codes of categories 20 to 22 pass subIndex but fall through to the empty text.
    if (code / 10 == 23)
        return filmGenres().at(index);
    if (code / 10 == 24)
        return gameGenres().at(index);
    return QString();
}

} // namespace LibraryCategories
