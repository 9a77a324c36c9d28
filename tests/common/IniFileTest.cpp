#include "Gb18030.h"
#include "IniFile.h"
#include "TempFolder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct ReadCase
{
    const char *name;
    QByteArray file;
    const char *section;
    const char *key;
    QString expected;
};

class IniFileRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(IniFileRead, FindsTheValueAsStored)
{
    const ReadCase &c = GetParam();
    TempFolder folder;
    folder.write(QStringLiteral("plyset.ini"), c.file);
    const IniFile ini(folder.file(QStringLiteral("plyset.ini")));
    EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                             QStringLiteral("<default>")),
              c.expected);
}

const QByteArray LongLine = "[s]\r\nk=" + QByteArray(3000, 'x') + "\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileRead,
    ::testing::Values(
        ReadCase{"plain", "[bgImage]\r\nbgFile=a.bmp\r\n", "bgImage", "bgFile", "a.bmp"},
        ReadCase{"names ignore letter case", "[BGIMAGE]\r\nORDERPLAY=0\r\n", "bgImage",
                 "OrderPlay", "0"},
        ReadCase{"missing key", "[bgImage]\r\nother=1\r\n", "bgImage", "bgFile", "<default>"},
        ReadCase{"missing section", "[x]\r\nbgFile=1\r\n", "bgImage", "bgFile", "<default>"},
        ReadCase{"key of another section", "[a]\r\nk=1\r\n[b]\r\nj=2\r\n", "b", "k", "<default>"},
        ReadCase{"value ends at the line end, LF only", "[s]\nk=first\nsecond\n", "s", "k",
                 "first"},
        ReadCase{"value ends at a lone CR", "[s]\rk=first\rsecond\r", "s", "k", "first"},
        ReadCase{"value keeps its blanks and further equals signs", "[s]\r\nk= a=b \r\n", "s",
                 "k", " a=b "},
        ReadCase{"blanks around the key are ignored", "[s]\r\n  k =v\r\n", "s", "k", "v"},
        ReadCase{"empty value", "[s]\r\nk=\r\n", "s", "k", ""},
        ReadCase{"first of two equal keys", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "1"},
        ReadCase{"last line without a line end", "[s]\r\nk=v", "s", "k", "v"},
        ReadCase{"GBK text", "[s]\r\nk=\xd6\xd0\xce\xc4\r\n", "s", "k",
                 QStringLiteral("中文")},
        ReadCase{"value longer than the limit is cut", LongLine, "s", "k", QString(2047, 'x')}),
    [](const ::testing::TestParamInfo<ReadCase> &info) {
        QString name = QString::fromUtf8(info.param.name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

TEST(IniFile, MissingFileReadsDefaults)
{
    const IniFile ini(QStringLiteral("/nonexistent/plyset.ini"));
    EXPECT_EQ(ini.readString("s", "k", "d"), QStringLiteral("d"));
    EXPECT_EQ(ini.readInteger("s", "k", 7), 7);
    EXPECT_TRUE(ini.readBool("s", "k", true));
}

TEST(IniFile, BooleansReadAsIntegers)
{
    TempFolder folder;
    folder.write("f.ini", "[s]\r\nzero=0\r\nseven=7\r\nminus=-1\r\nyes=yes\r\nempty=\r\n");
    const IniFile ini(folder.file("f.ini"));
    EXPECT_FALSE(ini.readBool("s", "zero", true));
    EXPECT_TRUE(ini.readBool("s", "seven", false));
    EXPECT_TRUE(ini.readBool("s", "minus", false));
    EXPECT_TRUE(ini.readBool("s", "yes", true)) << "not a number reads as the default";
    EXPECT_FALSE(ini.readBool("s", "yes", false));
    EXPECT_FALSE(ini.readBool("s", "empty", false));
    EXPECT_EQ(ini.readInteger("s", "seven", 2), 7);
    EXPECT_EQ(ini.readInteger("s", "yes", 2), 2);
}

TEST(IniFile, NewFileHoldsKeysInWriteOrderWithCrLf)
{
    TempFolder folder;
    IniFile ini(folder.file("new.ini"));
    ASSERT_TRUE(ini.writeString("bgImage", "bgFile", ""));
    ASSERT_TRUE(ini.writeBool("bgImage", "Stretch", true));
    ASSERT_TRUE(ini.writeInteger("bgImage", "SeacthLevel", 2));
    ASSERT_TRUE(ini.writeBool("bgImage", "AutoPlay", false));
    EXPECT_EQ(folder.read("new.ini"),
              QByteArray("[bgImage]\r\nbgFile=\r\nStretch=1\r\nSeacthLevel=2\r\nAutoPlay=0\r\n"));
}

TEST(IniFile, WriteKeepsEveryOtherLineByteForByte)
{
    TempFolder folder;
    // Foreign lines, comments, odd line ends and bytes that are not valid GB18030 at all.
    const QByteArray before = "; comment\n[Update]\r\nServer=http://h\r\n\r\n[bgImage]\r\n"
                              "bgFile=old\r\nforeign=\xff\xfe\r\nnoequals\r\n\r\n[Other]\rx=1";
    folder.write("f.ini", before);
    IniFile ini(folder.file("f.ini"));
    ASSERT_TRUE(ini.writeString("BGIMAGE", "BGFILE", "new"));
    ASSERT_TRUE(ini.writeString("bgImage", "SkinFile", "s.skn"));
    ASSERT_TRUE(ini.writeString("OnlineTip", "Content", "tip"));
    EXPECT_EQ(folder.read("f.ini"),
              QByteArray("; comment\n[Update]\r\nServer=http://h\r\n\r\n[bgImage]\r\n"
                         "BGFILE=new\r\nforeign=\xff\xfe\r\nnoequals\r\nSkinFile=s.skn\r\n\r\n"
                         "[Other]\rx=1\r\n[OnlineTip]\r\nContent=tip\r\n"));
}

TEST(IniFile, MultiLineValueIsWrittenAsItIsAndReadBackToItsFirstBreak)
{
    TempFolder folder;
    IniFile ini(folder.file("f.ini"));
    ASSERT_TRUE(ini.writeString("OnlineTip", "Content", "line one\r\nline two\r\nline three"));
    ASSERT_TRUE(ini.writeString("OnlineTip", "After", "x"));
    EXPECT_EQ(ini.readString("OnlineTip", "Content", ""), QStringLiteral("line one"));
    EXPECT_EQ(ini.readString("OnlineTip", "After", ""), QStringLiteral("x"));
    EXPECT_TRUE(folder.read("f.ini").contains("line one\r\nline two\r\nline three\r\n"));
}

TEST(IniFile, TextIsGb18030AndLosesNothingGbkLacks)
{
    TempFolder folder;
    IniFile ini(folder.file("f.ini"));
    const QString outsideGbk = QStringLiteral("한국 😀");
    ASSERT_TRUE(ini.writeString("s", "gbk", QStringLiteral("中文")));
    ASSERT_TRUE(ini.writeString("s", "other", outsideGbk));
    EXPECT_TRUE(folder.read("f.ini").contains("gbk=\xd6\xd0\xce\xc4\r\n"));
    EXPECT_EQ(ini.readString("s", "other", ""), outsideGbk);
    EXPECT_EQ(Gb18030::decode(Gb18030::encode(outsideGbk)), outsideGbk);
}

TEST(IniFile, FailedWriteNamesTheFileAndChangesNothing)
{
    IniFile ini(QStringLiteral("/nonexistent-folder/plyset.ini"));
    EXPECT_FALSE(ini.writeString("s", "k", "v"));
    EXPECT_TRUE(ini.errorString().contains(QStringLiteral("/nonexistent-folder/plyset.ini")));
}

} // namespace
