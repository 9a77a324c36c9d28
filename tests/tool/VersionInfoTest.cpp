/*
 * GoogleTest suites for the text helpers the tool relies on: splitting an answer into lines and
 * joining them back with CRLF, reading a key's value, ordering versions, building the offer text
 * and decoding a tip. Each parameterised suite pairs a case struct with an empty fixture and an
 * instantiation whose lambda names each case by its name field, so those names must be unique
 * identifiers.
 */
#include "TextLines.h"
#include "VersionInfo.h"

#include "Gb18030.h"

#include <gtest/gtest.h>

namespace {

struct RebuildCase
{
    const char *name;
    QByteArray body;
    QByteArray text;
};

class RebuiltLines : public testing::TestWithParam<RebuildCase>
{
};

TEST_P(RebuiltLines, EveryLineEndsWithCrLf)
{
    // Every line ends with CRLF, even a last line that had none. A lone CR counts as a line end,
    // and empty lines are kept: "a\rb" splits into a and b and joins to "a\r\nb\r\n".
    EXPECT_EQ(TextLines::joinCrLf(TextLines::split(GetParam().body)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RebuiltLines,
    testing::Values(RebuildCase{"Empty", "", ""},
                    RebuildCase{"OneLineWithoutEnd", "tip", "tip\r\n"},
                    RebuildCase{"OneLineWithEnd", "tip\r\n", "tip\r\n"},
                    RebuildCase{"LfOnly", "a\nb\n", "a\r\nb\r\n"},
                    RebuildCase{"CrOnly", "a\rb", "a\r\nb\r\n"},
                    RebuildCase{"Mixed", "a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd\r\n"},
                    RebuildCase{"EmptyLinesKept", "a\n\nb\n", "a\r\n\r\nb\r\n"},
                    RebuildCase{"OnlyALineBreak", "\n", "\r\n"}),
    [](const testing::TestParamInfo<RebuildCase> &info) { return info.param.name; });

struct ValueCase
{
    const char *name;
    QByteArray body;
    QByteArray key;
    QByteArray value;
};

class KeyValues : public testing::TestWithParam<ValueCase>
{
};

TEST_P(KeyValues, FirstLineNamingTheKeySuppliesItUntrimmed)
{
    const auto lines = TextLines::split(GetParam().body);
    // The key is matched without regard to case, against the exact text before the first '='. The
    // value after that '=' is not trimmed, the first matching line wins, and an absent key gives
    // an empty value.
    EXPECT_EQ(VersionInfo::valueOf(lines, GetParam().key), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, KeyValues,
    testing::Values(ValueCase{"Plain", "[Info]\r\nVersion=1.6\r\n", "Version", "1.6"},
                    ValueCase{"KeyInSmallLetters", "version=1.6", "Version", "1.6"},
                    ValueCase{"BlankBeforeEquals", "Version =1.6", "Version", ""},
                    ValueCase{"BlankAfterEqualsStays", "Version= 1.6", "Version", " 1.6"},
                    ValueCase{"TrailingBlankStays", "Version=1.6 ", "Version", "1.6 "},
                    ValueCase{"FirstOfTwo", "Version=1.4\nVersion=1.6", "Version", "1.4"},
                    ValueCase{"SplitAtFirstEquals", "Version=a=b", "Version", "a=b"},
                    ValueCase{"OtherKeyOnly", "DbVersion=2.0", "Version", ""},
                    ValueCase{"KeyIsNotAPrefix", "Versions=2.0\nVersion=1.0", "Version", "1.0"},
                    ValueCase{"EmptyValue", "TlVersion=\nTlVersion=9", "TlVersion", ""}),
    [](const testing::TestParamInfo<ValueCase> &info) { return info.param.name; });

struct NewerCase
{
    const char *name;
    QByteArray server;
    QByteArray installed;
    bool newer;
};

class VersionOrder : public testing::TestWithParam<NewerCase>
{
};

TEST_P(VersionOrder, ComparedAsUnsignedByteStrings)
{
    // Bytes compare as unsigned, so bytes above 0x7F sort above digits, and a blank sorts below
    // them. A longer string with the same start is newer, and an empty server version is never
    // newer.
    EXPECT_EQ(VersionInfo::isNewer(GetParam().server, GetParam().installed), GetParam().newer);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, VersionOrder,
    testing::Values(NewerCase{"Higher", "1.6", "1.5", true}, NewerCase{"Same", "1.5", "1.5", false},
                    NewerCase{"ByTextNotByNumber", "1.10", "1.9", false},
                    NewerCase{"NothingInstalled", "1.0", "", true},
                    NewerCase{"NothingOnTheServer", "", "", false},
                    NewerCase{"LongerWithSameStart", "1.5.1", "1.5", true},
                    NewerCase{"ShorterWithSameStart", "1.5", "1.5.1", false},
                    NewerCase{"BlankIsLessThanADigit", " 9", "1.0", false},
                    NewerCase{"HighBytesAreGreatest", "\xb0\xa1", "9.9", true}),
    [](const testing::TestParamInfo<NewerCase> &info) { return info.param.name; });

TEST(NewVersionText, ListsTheVersionsLineByLine)
{
    // The text is seven lines split on '\n': a header, a blank, the three versions after fixed
    // labels, another blank, and a prompt starting with a tab.
    const QStringList lines = VersionInfo::newVersionText("2.1", "1.5", "1.2").split('\n');
    EXPECT_EQ(lines, (QStringList{"发现最新版本的升级数据包:", "", "主程序2.1", "网络媒体库1.5",
                                  "升级程序1.2", "", "\t点击“开始”进行下载升级。"}));
}

TEST(DecodeText, CharsetNamedByTheServerWins)
{
    const QByteArray gbk = Gb18030::encode(QStringLiteral("今日提示"));
    // A charset in the content type decides the decoding, whether or not it has a blank before it
    // or quotes around it.
    EXPECT_EQ(VersionInfo::decodeText(gbk, "text/plain; charset=GBK"), QStringLiteral("今日提示"));
    EXPECT_EQ(
        VersionInfo::decodeText(QStringLiteral("今日").toUtf8(), "text/plain;charset=\"utf-8\""),
        QStringLiteral("今日"));
}

TEST(DecodeText, WithoutCharsetUtf8WhenValidElseGb18030)
{
    // With no charset, valid UTF-8 is read as UTF-8 and anything else as GB18030, including when
    // the content type is empty.
    EXPECT_EQ(VersionInfo::decodeText(QStringLiteral("新版本").toUtf8(), "text/plain"),
              QStringLiteral("新版本"));
    EXPECT_EQ(
        VersionInfo::decodeText(Gb18030::encode(QStringLiteral("新版本已发布，欢迎升级")), ""),
        QStringLiteral("新版本已发布，欢迎升级"));
}

} // namespace
