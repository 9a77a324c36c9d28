#include "LocalPath.h"
#include "TempFolder.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct NameCase
{
    const char *name;
    QByteArray bytes;
    bool utf8;
};

class LocalPathName : public ::testing::TestWithParam<NameCase>
{
};

// Every name comes back as its bytes; a UTF-8 name reads as Qt reads it, any other without
// the replacement mark that would lose it.
TEST_P(LocalPathName, TextGivesBackTheBytes)
{
    const NameCase &c = GetParam();
    const QString text = LocalPath::fromBytes(c.bytes);
    EXPECT_EQ(LocalPath::toBytes(text), c.bytes);
    EXPECT_EQ(LocalPath::holdsRawBytes(text), !c.utf8);
    if (c.utf8) {
        EXPECT_EQ(text, QString::fromUtf8(c.bytes));
    }
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
}

// Pieces cut anywhere decode as the whole does.
TEST_P(LocalPathName, PiecesDecodeAsTheWhole)
{
    const QByteArray bytes = GetParam().bytes;
    const QString whole = LocalPath::fromBytes(bytes);
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        for (qsizetype second = cut; second <= bytes.size(); ++second) {
            LocalPath::StreamDecoder decoder;
            QString text = decoder.decode(QByteArrayView(bytes).first(cut));
            text += decoder.decode(QByteArrayView(bytes).sliced(cut, second - cut));
            text += decoder.decode(QByteArrayView(bytes).sliced(second));
            text += decoder.finish();
            EXPECT_EQ(text, whole) << cut << " " << second;
        }
    }
}

// A name in a file URI, percent-encoded, reads back the same.
TEST_P(LocalPathName, FileUrlGivesBackTheName)
{
    const QString path = LocalPath::fromBytes("/media/" + GetParam().bytes);
    const QString url = LocalPath::toFileUrl(path);
    EXPECT_TRUE(url.startsWith(QLatin1String("file:///media/")));
    EXPECT_EQ(LocalPath::fromFileUrl(url), path) << qPrintable(url);
}

INSTANTIATE_TEST_SUITE_P(
    Names, LocalPathName,
    ::testing::Values(
        NameCase{"Ascii", "song 1.mp3", true},
        NameCase{"Chinese", QStringLiteral("周杰伦 - 稻香.mp3").toUtf8(), true},
        NameCase{"OutsideTheBasicPlane", QString::fromUcs4(U"\U00020BB7😀").toUtf8(), true},
        NameCase{"Gbk", "\xC7\xFA.mp3", false},
        NameCase{"GbkAmongUtf8", "\xE6\xAD\x8C \xB8\xE8\xC7\xFA.mp3", false},
        NameCase{"Latin1", "caf\xE9.mp3", false},
        NameCase{"Overlong", "\xC0\xAF", false},
        NameCase{"EncodedSurrogate", "\xED\xA0\x80", false},
        // The UTF-8 form of the very mark a raw 0x80 becomes: it must not read as that byte.
        NameCase{"EncodedMarkOfARawByte", "\xED\xB2\x80", false},
        NameCase{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", false},
        NameCase{"CutShortAtTheEnd", "a\xE7\xA8", false},
        NameCase{"CutShortBeforeText", "\xE7\xA8x", false},
        NameCase{"LoneTrailAndHighBytes", "\x80\xBF\xFE\xFF", false},
        NameCase{"UrlDelimiters", "a%20b #1?x=&y;'(1)'.mp3", true},
        NameCase{"LineFeed", "line\nfeed.mp3", true}),
    [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

TEST(LocalPathUrl, HostsAndOtherSchemes)
{
    EXPECT_EQ(LocalPath::fromFileUrl(QStringLiteral("file://localhost/m/%C7%FA.mp3")),
              LocalPath::fromBytes("/m/\xC7\xFA.mp3"));
    EXPECT_EQ(LocalPath::fromFileUrl(QStringLiteral("FILE:///m/%E7%94%B5%E5%BD%B1.mp4")),
              QStringLiteral("/m/电影.mp4"));
    EXPECT_EQ(LocalPath::fromFileUrl(QStringLiteral("file://server/share/a.mp3")),
              QStringLiteral("//server/share/a.mp3"));
    EXPECT_EQ(LocalPath::fromFileUrl(QStringLiteral("http://h/%C7%FA.mp3")), QString());
    EXPECT_EQ(LocalPath::fromFileUrl(QUrl::fromLocalFile(QStringLiteral("/m/稻香 #1.mp3"))),
              QStringLiteral("/m/稻香 #1.mp3"));
}

// The system is asked with the name's own bytes: a GBK name is a file, its U+FFFD form is not.
TEST(LocalPathFiles, NamesThatAreNotUtf8AreFound)
{
    TempFolder folder;
    const QByteArray bytes = LocalPath::toBytes(folder.path()) + "/\xC7\xFA.mp3";
    const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QString name = LocalPath::fromBytes(bytes);
    EXPECT_TRUE(LocalPath::exists(name));
    EXPECT_TRUE(LocalPath::isFile(name));
    EXPECT_TRUE(LocalPath::isReadableFile(name));
    EXPECT_FALSE(LocalPath::isFile(LocalPath::fromBytes(LocalPath::toBytes(folder.path()))));
    EXPECT_FALSE(LocalPath::exists(QString::fromUtf8(bytes)));
}

} // namespace
