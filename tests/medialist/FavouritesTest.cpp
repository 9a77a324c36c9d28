#include "mediadata/Favourites.h"
#include "TempFolder.h"
#include "mediadata/FavouritesFile.h"

#include <gtest/gtest.h>

namespace {

const QByteArray ExampleLine =
    "a+b%2emp3%3d%5b%b1%be%b5%d8%c3%bd%cc%e5%5d%0d%0a%7c%5e%7ca+b%2emp3%3dC%3a%5ca+b%2emp3%0d%0a";

TEST(FavouritesFile, ExampleLineReadsAsOneFavourite)
{
    FavouritesFile::Content content;
    ASSERT_TRUE(FavouritesFile::parse(ExampleLine + "\r\n", &content));
    EXPECT_EQ(content.display, QStringList{QStringLiteral("a b.mp3=[本地媒体]")});
    EXPECT_EQ(content.addresses, QStringList{QStringLiteral("a b.mp3=C:\\a b.mp3")});
}

TEST(FavouritesFile, OneFavouriteWritesTheExampleLine)
{
    const FavouritesFile::Content content{{QStringLiteral("a b.mp3=[本地媒体]")},
                                          {QStringLiteral("a b.mp3=C:\\a b.mp3")}};
    EXPECT_EQ(FavouritesFile::format(content), ExampleLine + "\r\n");
}

TEST(FavouritesFile, WriteThenReadGivesTheSameLines)
{
    const FavouritesFile::Content content{
        {QStringLiteral("a=b=[自定义媒体]"), QStringLiteral("→新闻←=[网络电视]"), "x=[本地媒体]"},
        {QStringLiteral("a=b=mms://h/a"), QStringLiteral("→新闻←=rtsp://h/n.rm"),
         QString::fromUcs4(U"x=/m/\U00020BB7 100%.mp3")}};
    FavouritesFile::Content read;
    ASSERT_TRUE(FavouritesFile::parse(FavouritesFile::format(content), &read));
    EXPECT_EQ(read.display, content.display);
    EXPECT_EQ(read.addresses, content.addresses);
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
    FavouritesFile::Content content{{"kept=[本地媒体]"}, {"kept=/k"}};
    EXPECT_FALSE(FavouritesFile::parse(GetParam().bytes, &content));
    EXPECT_EQ(content.display, QStringList{"kept=[本地媒体]"});
}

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
    const QString path = folder.file("data/Favr.dxb");
    QString error;
    ASSERT_TRUE(FavouritesFile::save(path, content, &error)) << qPrintable(error);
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
    EXPECT_EQ(favourites.addressLines(), (QStringList{"a=/a", "b=/b"}));
    EXPECT_EQ(favourites.displayLines().size(), 2);
    EXPECT_EQ(favourites.currentRow(), 1);
    EXPECT_FALSE(favourites.removeAt(5));
}

TEST(FavouritesModel, StripLibraryMarks)
{
    EXPECT_EQ(Favourites::StripLibraryMarks(QStringLiteral("→新闻联播←")),
              QStringLiteral("新闻联播"));
    EXPECT_EQ(Favourites::StripLibraryMarks(QStringLiteral("a→b←c")), QStringLiteral("→b←"));
    EXPECT_EQ(Favourites::StripLibraryMarks(QStringLiteral("→only")), QString());
    EXPECT_EQ(Favourites::StripLibraryMarks("plain"), QString());
}

} // namespace
