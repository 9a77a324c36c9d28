#include "mediadata/ListFile.h"
#include "Gb18030.h"
#include "TempFolder.h"
#include "mediadata/ListText.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase
{
    const char *name;
    QByteArray bytes;
    QString suffix;
    QStringList expected;
};

class ListFileParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ListFileParse, GivesTheEntries)
{
    const ParseCase &c = GetParam();
    EXPECT_EQ(ListFile::parse(c.bytes, c.suffix), c.expected);
}

const QString Chinese = QStringLiteral("/音乐/周杰伦 - 稻香.mp3");

INSTANTIATE_TEST_SUITE_P(
    Cases, ListFileParse,
    ::testing::Values(
        ParseCase{"EmptyLineBetweenIsAnEntry", "a\r\n\r\nb", "mls", {"a", "", "b"}},
        ParseCase{"FinalBreakAddsNone", "a\r\nb\r\n", "mls", {"a", "b"}},
        ParseCase{"LoneCrAndLoneLf", "a\rb\nc\n\rd", "mls", {"a", "b", "c", "", "d"}},
        ParseCase{"EmptyFile", "", "mls", {}},
        ParseCase{"ZeroByteEndsTheText", QByteArray("a\r\nb\0c\r\n", 8), "mls", {"a", "b"}},
        ParseCase{"PlsTakesFileValues",
                  "[playlist]\r\nNumberOfEntries=2\r\nFile1=http://h/a.mp3\r\nTitle1=A\r\n"
                  "File2=/x/b=c.mp3\r\nLength2=-1\r\nVersion=2\r\n",
                  "pls",
                  {"http://h/a.mp3", "/x/b=c.mp3"}},
        ParseCase{"PlsOrderedByNumber",
                  "[playlist]\nFile2=b\nFile1=a\nFile10=j\n",
                  "PLS",
                  {"a", "b", "j"}},
        ParseCase{
            "PlsWrittenByUsIsRaw", "/m/a.mp3\r\n/m/b.mp3\r\n", "pls", {"/m/a.mp3", "/m/b.mp3"}},
        ParseCase{"M3uSkipsComments",
                  "#EXTM3U\n#EXTINF:10,A\n/m/a.mp3\n#EXTINF:5,B\nhttp://h/b\n",
                  "m3u",
                  {"/m/a.mp3", "http://h/b"}},
        ParseCase{
            "MlsKeepsHashLines", "#EXTM3U\r\n[playlist]\r\n", "mls", {"#EXTM3U", "[playlist]"}},
        ParseCase{"Gb18030Text", Gb18030::encode(Chinese + "\r\n"), "mls", {Chinese}},
        ParseCase{"Utf8Text", (Chinese + "\r\n").toUtf8(), "mls", {Chinese}},
        ParseCase{"Utf8ByteOrderMarkDropped",
                  "\xEF\xBB\xBF" + (Chinese + "\r\n").toUtf8(),
                  "mls",
                  {Chinese}},
        ParseCase{
            "Utf8M3u8AndGbkM3uAgree", "#EXTM3U\n" + (Chinese + "\n").toUtf8(), "m3u8", {Chinese}},
        ParseCase{"GbkM3u", "#EXTM3U\n" + Gb18030::encode(Chinese + "\n"), "m3u", {Chinese}}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

TEST(ListFileFormat, EachEntryFollowedByCrLfInGb18030)
{
    EXPECT_EQ(ListFile::format({"a", "", QStringLiteral("稻香")}),
              QByteArray("a\r\n\r\n") + QByteArray("\xB5\xBE\xCF\xE3\r\n"));
    EXPECT_EQ(ListFile::format({}), QByteArray());
}

TEST(ListFileFormat, CharacterOutsideGbkSurvives)
{
    // U+20BB7 is not in GBK; GB18030 keeps it.
    const QString rare = QString::fromUcs4(U"/m/\U00020BB7.mp3");
    EXPECT_EQ(ListFile::parse(ListFile::format({rare}), "mls"), QStringList{rare});
}

TEST(ListFileStorage, SaveThenLoadGivesTheSameEntries)
{
    TempFolder folder;
    const QStringList entries{QStringLiteral("/媒体/一.mp3"), "", "http://h/b.rm", " spaced "};
    QString error;
    for (const char *name : {"list.mls", "list.pls"}) {
        ASSERT_TRUE(ListFile::save(folder.file(name), entries, &error)) << qPrintable(error);
        QStringList loaded;
        ASSERT_TRUE(ListFile::load(folder.file(name), &loaded, &error)) << qPrintable(error);
        EXPECT_EQ(loaded, entries) << name;
    }
}

TEST(ListFileStorage, FailuresReportTheSystemText)
{
    TempFolder folder;
    QStringList entries{"kept"};
    QString error;
    EXPECT_FALSE(ListFile::load(folder.file("missing.mls"), &entries, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(entries, QStringList{"kept"});
    error.clear();
    EXPECT_FALSE(ListFile::save(folder.file("no/such/folder/a.mls"), entries, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ListFileStorage, DefaultExtension)
{
    EXPECT_EQ(ListFile::withDefaultExtension("/t/list"), "/t/list.pls");
    EXPECT_EQ(ListFile::withDefaultExtension("/t/list.mls"), "/t/list.mls");
    EXPECT_EQ(ListFile::withDefaultExtension("/t.d/list"), "/t.d/list.pls");
}

} // namespace

namespace {

TEST(ListText, RecognisesUtf8)
{
    const struct
    {
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"plain ascii", true},
        {QStringLiteral("稻香").toUtf8(), true},
        {QString::fromUcs4(U"\U00020BB7").toUtf8(), true},
        {"\xB5\xBE\xCF\xE3", false}, // GBK
        {"\xC0\xAF", false},         // overlong "/"
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xE7\xA8", false},         // cut short
    };
    for (const auto &c : cases)
        EXPECT_EQ(ListText::isUtf8(c.bytes), c.utf8) << c.bytes.toHex().constData();
}

} // namespace
