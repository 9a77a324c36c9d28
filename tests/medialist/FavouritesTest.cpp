/*
 * Tests the favourites file format and the Favourites model built on it. FavouritesFile::parse and
 * format convert Content, two string lists of display lines and address lines kept in step by
 * index, to escaped bytes and back. save and load do the same through a file on disk; load reports
 * Loaded, Malformed or Missing. The Favourites model is checked for lookup by name, search,
 * removal that keeps both lists and the current row in step, and stripping library marks.
 */
#include "mediadata/Favourites.h"
#include "FullDisk.h"
#include "TempFolder.h"
#include "mediadata/FavouritesFile.h"

#include <gtest/gtest.h>

namespace {

// One favourite as it is stored: a single line of percent escapes holding both the display part
// and the address part, read by the first test below and written by the second.
const QByteArray ExampleLine =
    "a+b%2emp3%3d%5b%b1%be%b5%d8%c3%bd%cc%e5%5d%0d%0a%7c%5e%7ca+b%2emp3%3dC%3a%5ca+b%2emp3%0d%0a";

TEST(FavouritesFile, ExampleLineReadsAsOneFavourite)
{
    FavouritesFile::Content content;
    // The line is given with the line break that ends it in a file, and parse must accept that
    // break.
    ASSERT_TRUE(FavouritesFile::parse(ExampleLine + "\r\n", &content));
    EXPECT_EQ(content.display, QStringList{QStringLiteral("a b.mp3=[本地媒体]")});
    EXPECT_EQ(content.addresses, QStringList{QStringLiteral("a b.mp3=C:\\a b.mp3")});
}

TEST(FavouritesFile, OneFavouriteWritesTheExampleLine)
{
    // Display lines come first and address lines second, matched by index.
    const FavouritesFile::Content content{{QStringLiteral("a b.mp3=[本地媒体]")},
                                          {QStringLiteral("a b.mp3=C:\\a b.mp3")}};
    // format must reproduce the example byte for byte, with the same lower-case hex escapes, and
    // end with CRLF.
    EXPECT_EQ(FavouritesFile::format(content), ExampleLine + "\r\n");
}

TEST(FavouritesFile, WriteThenReadGivesTheSameLines)
{
    // Names hold '=' and arrow marks, and one address holds a character outside the basic plane
    // and a literal percent sign, which must not be confused with an escape when read back.
    const FavouritesFile::Content content{
        {QStringLiteral("a=b=[自定义媒体]"), QStringLiteral("→新闻←=[网络电视]"), "x=[本地媒体]"},
        {QStringLiteral("a=b=mms://h/a"), QStringLiteral("→新闻←=rtsp://h/n.rm"),
         QString::fromUcs4(U"x=/m/\U00020BB7 100%.mp3")}};
    FavouritesFile::Content read;
    ASSERT_TRUE(FavouritesFile::parse(FavouritesFile::format(content), &read));
    EXPECT_EQ(read.display, content.display);
    EXPECT_EQ(read.addresses, content.addresses);
}

// Names and addresses holding the separator, in every place, and GBK names that are valid
// UTF-8 as well: every favourite that can be added comes back from a save.
TEST(FavouritesFile, AnyNameSurvivesSaveAndLoad)
{
    // The separator sits at the start, in the middle or as the whole of a name or an address; the
    // last case has no favourites and must still load as Loaded.
    const QList<FavouritesFile::Content> cases = {
        {{"a|^|b=[本地媒体]"}, {"a|^|b=/m/a|^|b.mp3"}},
        {{"|^|a=[本地媒体]", "b=x"}, {"|^|a=/m/a", "|^|b=|^|"}},
        {{"x=[本地媒体]", "|^|=|^|"}, {"|^|x=/x", "|^|=|^|"}},
        {{QStringLiteral("为什么=[本地媒体]")}, {QStringLiteral("为什么=/music/为什么.mp3")}},
        {{}, {}},
    };
    TempFolder folder;
    for (const FavouritesFile::Content &content : cases) {
        QString error;
        ASSERT_TRUE(FavouritesFile::save(folder.file("Favr.dxb"), content, &error));
        // Prefilled with stale lines so the test shows that load replaces the content rather than
        // adding to it.
        FavouritesFile::Content read{{"stale"}, {"stale"}};
        ASSERT_EQ(FavouritesFile::load(folder.file("Favr.dxb"), &read, &error),
                  FavouritesFile::LoadResult::Loaded)
            << qPrintable(content.display.join(','));
        EXPECT_EQ(read.display, content.display);
        EXPECT_EQ(read.addresses, content.addresses);
    }
}

TEST(FavouritesFile, Utf8WithByteOrderMarkIsRead)
{
    // Plain text in the unescaped layout, a display line and then an address line led by the
    // separator, preceded by a UTF-8 byte order mark; encode turns it into the one-line form that
    // parse reads, and the mark must not end up in the first name.
    const QByteArray text = "\xEF\xBB\xBF" + QStringLiteral("名=[本地媒体]\r\n|^|名=/m\r\n").toUtf8();
    FavouritesFile::Content read;
    ASSERT_TRUE(FavouritesFile::parse(FavouritesFile::encode(text) + "\r\n", &read));
    EXPECT_EQ(read.display, QStringList{QStringLiteral("名=[本地媒体]")});
    EXPECT_EQ(read.addresses, QStringList{QStringLiteral("名=/m")});
}

TEST(FavouritesFile, FullDiskKeepsTheOldFileAndSaysWhy)
{
    // The old file is saved before arm(), so only the large save runs while the disk is armed.
    FullDisk disk(64 * 1024);
    const QString path = disk.file(QStringLiteral("Favr.dxb"));
    const FavouritesFile::Content old{{"old=[本地媒体]"}, {"old=/old.mp3"}};
    QString error;
    ASSERT_TRUE(FavouritesFile::save(path, old, &error));
    FavouritesFile::Content large;
    // 3000 favourites make a file large enough that the armed save fails.
    for (int i = 0; i < 3000; ++i) {
        large.display.append(QStringLiteral("名称%1=[本地媒体]").arg(i));
        large.addresses.append(QStringLiteral("名称%1=/媒体/文件%1.mp3").arg(i));
    }
    disk.arm();
    const bool saved = FavouritesFile::save(path, large, &error);
    disk.disarm();
    EXPECT_FALSE(saved);
    // The failing save reports the disk's own cause, and the file still loads with the old
    // favourite, so the old file was not replaced.
    EXPECT_EQ(error, disk.cause());
    FavouritesFile::Content read;
    ASSERT_EQ(FavouritesFile::load(path, &read, &error), FavouritesFile::LoadResult::Loaded);
    EXPECT_EQ(read.display, old.display);
}

struct BadFile
{
    const char *name;
    QByteArray bytes;
};

class FavouritesFileRejects : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(FavouritesFileRejects, YieldsNoFavourites)
{
    // Prefilled so the test can show that a rejected parse leaves the content untouched.
    FavouritesFile::Content content{{"kept=[本地媒体]"}, {"kept=/k"}};
    EXPECT_FALSE(FavouritesFile::parse(GetParam().bytes, &content));
    EXPECT_EQ(content.display, QStringList{"kept=[本地媒体]"});
}

// Each case is malformed in the one way its name gives: a percent sign followed by characters that
// are not hex digits, a percent sign as the last byte, no separator between the parts, or parts of
// unequal length.
INSTANTIATE_TEST_SUITE_P(
    Cases, FavouritesFileRejects,
    ::testing::Values(BadFile{"PercentWithoutDigits", "a%3dx%zz%7c%5e%7ca%3d%2fb\r\n"},
                      BadFile{"PercentAtTheEnd", "a%3dx%0d%0a%7c%5e%7ca%3d%2fb%0d%0a%"},
                      BadFile{"NoSeparator", "a%3dx%0d%0a\r\n"},
                      BadFile{"UnequalParts", "a%3dx%0d%0ab%3dy%0d%0a%7c%5e%7ca%3d%2fb%0d%0a\r\n"}),
    [](const ::testing::TestParamInfo<BadFile> &info) { return std::string(info.param.name); });

TEST(FavouritesFile, UpperCaseEscapesAreRead)
{
    FavouritesFile::Content content;
    // Upper-case hex in escapes is accepted, and a lone LF ends the line just as CRLF does.
    ASSERT_TRUE(FavouritesFile::parse("a%3Dx%0D%0A%7C%5E%7Ca%3D%2Fb%0D%0A\n", &content));
    EXPECT_EQ(content.display, QStringList{"a=x"});
    EXPECT_EQ(content.addresses, QStringList{"a=/b"});
}

TEST(FavouritesFile, BadFileOnDiskIsLeftAsItIs)
{
    TempFolder folder;
    const QByteArray bad = "a%3dx%zz%7c%5e%7ca%3d%2fb\r\n";
    folder.write("Favr.dxb", bad);
    FavouritesFile::Content content;
    QString error;
    // A malformed file gives Malformed, no favourites, and is left byte for byte as it was; a file
    // that does not exist gives Missing instead.
    EXPECT_EQ(FavouritesFile::load(folder.file("Favr.dxb"), &content, &error),
              FavouritesFile::LoadResult::Malformed);
    EXPECT_TRUE(content.display.isEmpty());
    EXPECT_EQ(folder.read("Favr.dxb"), bad);
    EXPECT_EQ(FavouritesFile::load(folder.file("none.dxb"), &content, &error),
              FavouritesFile::LoadResult::Missing);
}

TEST(FavouritesFile, SaveCreatesTheFolderAndStoresLargeCollectionsWhole)
{
    TempFolder folder;
    FavouritesFile::Content content;
    for (int i = 0; i < 5000; ++i) {
        content.display.append(QStringLiteral("名称%1=[本地媒体]").arg(i));
        content.addresses.append(QStringLiteral("名称%1=/媒体/文件%1.mp3").arg(i));
    }
    // The data subfolder does not exist yet, so save must create it.
    const QString path = folder.file("data/Favr.dxb");
    QString error;
    ASSERT_TRUE(FavouritesFile::save(path, content, &error)) << qPrintable(error);
    // More than 65535 bytes on disk shows that nothing cuts the file short at that size.
    ASSERT_GT(folder.read("data/Favr.dxb").size(), 65535);
    FavouritesFile::Content read;
    ASSERT_EQ(FavouritesFile::load(path, &read, &error), FavouritesFile::LoadResult::Loaded);
    EXPECT_EQ(read.addresses, content.addresses);
}

TEST(FavouritesModel, LookUpByNameFirstMatchIgnoringCase)
{
    Favourites favourites;
    favourites.append("Song", "[本地媒体]", "/first.mp3");
    favourites.append("song", "[自定义媒体]", "http://h/second.mp3");
    favourites.append("a=b", "[自定义媒体]", "http://h/ab");
    favourites.append("a", "[自定义媒体]", "http://h/a");
    // Lookup ignores case and takes the first match, so "SONG" gives row 0 rather than row 1.
    EXPECT_EQ(favourites.addressOf("SONG"), "/first.mp3");
    // A name with "=" is cut at it: the line "a=b=..." answers for the name "a".
    EXPECT_EQ(favourites.nameAt(2), "a");
    EXPECT_EQ(favourites.addressOf(favourites.nameAt(2)), "b=http://h/ab");
    EXPECT_EQ(favourites.addressOf("none"), QString());
}

TEST(FavouritesModel, SearchLooksAtNamesAndLabelsThenAddresses)
{
    Favourites favourites;
    favourites.append("Morning", "[本地媒体]", "/m/morning.mp3");
    favourites.append("News", "[自定义媒体]", "rtsp://h/news.rm");
    // 'rm' matches only row 1's address; 'RM' finds nothing, so the search heeds case; the label
    // text '自定义' finds row 1.
    EXPECT_EQ(favourites.find("rm"), 1);
    EXPECT_EQ(favourites.find("Morn"), 0);
    EXPECT_EQ(favourites.find("RM"), -1);
    EXPECT_EQ(favourites.find(QStringLiteral("自定义")), 1);
}

TEST(FavouritesModel, RemovingTheLastRowKeepsTheListsInStep)
{
    Favourites favourites;
    favourites.append("a", "[本地媒体]", "/a");
    favourites.append("b", "[本地媒体]", "/b");
    favourites.append("c", "[本地媒体]", "/c");
    favourites.setCurrentRow(2);
    ASSERT_TRUE(favourites.removeAt(2));
    // Address lines are stored as "name=address".
    EXPECT_EQ(favourites.addressLines(), (QStringList{"a=/a", "b=/b"}));
    EXPECT_EQ(favourites.displayLines().size(), 2);
    // The current row was the removed last row, so it moves to the new last row, 1.
    EXPECT_EQ(favourites.currentRow(), 1);
    // An index past the end is refused with false.
    EXPECT_FALSE(favourites.removeAt(5));
}

TEST(FavouritesModel, StripLibraryMarks)
{
    // The text between a leading → and a trailing ← is returned; marks inside other text come back
    // with what lies between them, and text with no closing mark or no marks at all gives an empty
    // string.
    EXPECT_EQ(Favourites::StripLibraryMarks(QStringLiteral("→新闻联播←")),
              QStringLiteral("新闻联播"));
    EXPECT_EQ(Favourites::StripLibraryMarks(QStringLiteral("a→b←c")), QStringLiteral("→b←"));
    EXPECT_EQ(Favourites::StripLibraryMarks(QStringLiteral("→only")), QString());
    EXPECT_EQ(Favourites::StripLibraryMarks("plain"), QString());
}

} // namespace
