/*
 * Tests ListFile, which turns play-list bytes into entries and back, and its load and save through
 * files. parse picks the reading by suffix: mls lines as they are, pls by its FileN keys, m3u and
 * m3u8 without their comment lines, with the text encoding taken from the bytes (GB18030 for own
 * lists, UTF-8, or other code pages). format writes GB18030 with CRLF after each entry; save
 * reports the entries it cannot write and keeps the old file when it fails. load resolves relative
 * entries against the list's folder and turns file URIs and raw name bytes into local paths;
 * ListText::isUtf8 is checked at the end.
 */
#include "mediadata/ListFile.h"
#include "FullDisk.h"
#include "Gb18030.h"
#include "LocalPath.h"
#include "TempFolder.h"
#include "TextLines.h"
#include "mediadata/ListText.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One parse case: the raw file bytes, the suffix that picks the list kind, and the entries parse
// must give.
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
    // parse gets only bytes and suffix, no file or folder, so relative entries come back as
    // written.
    EXPECT_EQ(ListFile::parse(c.bytes, c.suffix), c.expected);
}

// Used as GB18030 and as UTF-8 bytes below, so the same text checks both readings.
const QString Chinese = QStringLiteral("/音乐/周杰伦 - 稻香.mp3");

// In mls every line is an entry, an empty one between others included, but a final break adds none
// and a zero byte ends the text; a lone CR or LF each ends a line, so LF then CR gives an empty
// entry. pls takes FileN values ordered by number, in any letter case of the suffix, and plain
// lines when there is no header; m3u drops lines starting with '#', even after white space. A
// UTF-8 mark is dropped, and an own list that is also valid UTF-8 is still read as GB18030.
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
        ParseCase{"OwnListIsGb18030EvenWhenValidUtf8",
                  Gb18030::encode(QStringLiteral("/music/为什么.mp3\r\n")), "mls",
                  {QStringLiteral("/music/为什么.mp3")}},
        ParseCase{"IndentedM3uCommentIsAComment", "  #EXTM3U\n\t#EXTINF:1,A\n/m/a.mp3\n",
                  "m3u", {"/m/a.mp3"}},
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
    // The empty entry still gets its own CRLF, and an empty list gives no bytes at all.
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
    // An empty entry and one with spaces around it show that nothing is trimmed or dropped.
    const QStringList entries{QStringLiteral("/媒体/一.mp3"), "", "http://h/b.rm", " spaced "};
    QString error;
    // The same entries must survive saving as both an mls and a pls file.
    for (const char *name : {"list.mls", "list.pls"}) {
        ASSERT_TRUE(ListFile::save(folder.file(name), entries, &error)) << qPrintable(error);
        QStringList loaded;
        ASSERT_TRUE(ListFile::load(folder.file(name), &loaded, &error)) << qPrintable(error);
        EXPECT_EQ(loaded, entries) << name;
    }
}

// Lists written by other players, in the encodings they use.
struct ForeignCase
{
    const char *name;
    QString suffix;
    // Turns the list text into the bytes another player would have written.
    QByteArray (*encode)(const QString &);
};

// The three encodings the foreign cases use.
QByteArray asUtf8(const QString &text) { return text.toUtf8(); }
QByteArray asUtf8WithMark(const QString &text) { return "\xEF\xBB\xBF" + text.toUtf8(); }
QByteArray asGb18030(const QString &text) { return Gb18030::encode(text); }

class ForeignList : public ::testing::TestWithParam<ForeignCase>
{
};

TEST_P(ForeignList, ReadsRight)
{
    // Local paths and a URL, all with Chinese text, so decoding is checked in every entry.
    const QStringList entries{QStringLiteral("/home/用户/音乐/周杰伦 - 稻香.mp3"),
                              QStringLiteral("/home/用户/音乐/王菲 - 红豆.flac"),
                              QStringLiteral("http://电台.example/直播")};
    QString text;
    // pls form: a FileN and TitleN pair per entry, numbered from 1, with NumberOfEntries after
    // them; only the File values must come back.
    if (GetParam().suffix == QLatin1String("pls")) {
        text = QStringLiteral("[playlist]\r\n");
        for (int i = 0; i < entries.size(); ++i)
            text += QStringLiteral("File%1=%2\r\nTitle%1=标题\r\n").arg(i + 1).arg(entries.at(i));
        text += QStringLiteral("NumberOfEntries=3\r\n");
    } else {
        // m3u form: an #EXTINF line before each entry, which parse must skip.
        text = QStringLiteral("#EXTM3U\n");
        for (const QString &entry : entries)
            text += QStringLiteral("#EXTINF:-1,标题\n") + entry + QLatin1Char('\n');
    }
    EXPECT_EQ(ListFile::parse(GetParam().encode(text), GetParam().suffix), entries);
}

INSTANTIATE_TEST_SUITE_P(
    Players, ForeignList,
    ::testing::Values(ForeignCase{"M3uUtf8", "m3u", asUtf8},
                      ForeignCase{"M3uUtf8WithMark", "m3u", asUtf8WithMark},
                      ForeignCase{"M3uGbk", "m3u", asGb18030},
                      ForeignCase{"M3u8Utf8", "m3u8", asUtf8},
                      ForeignCase{"M3u8Utf8WithMark", "m3u8", asUtf8WithMark},
                      ForeignCase{"PlsUtf8", "pls", asUtf8},
                      ForeignCase{"PlsUtf8WithMark", "pls", asUtf8WithMark},
                      ForeignCase{"PlsGbk", "pls", asGb18030}),
    [](const ::testing::TestParamInfo<ForeignCase> &info) { return std::string(info.param.name); });

// Every CJK character whose GB18030 bytes are also valid UTF-8, and others, in every kind of
// list we can save, in a list large enough to cross the reader's chunks.
TEST(ListFileStorage, SaveThenLoadGivesBackAnyText)
{
    QStringList entries{QStringLiteral("/music/为什么.mp3"), QStringLiteral("/music/Ϊʲô.mp3"),
                        QStringLiteral("/m/Café ☕ 한국 😀.mp3")};
    QString ambiguous;
    // Collects every character in U+4E00..U+9FA5 whose GB18030 bytes also pass ListText::isUtf8,
    // so telling the encodings apart by validity alone would misread them.
    for (char16_t c = 0x4E00; c <= 0x9FA5; ++c) {
        const QString one(QChar{c});
        if (ListText::isUtf8(Gb18030::encode(one)))
            ambiguous += one;
    }
    // Makes sure enough such characters exist for the test to cover many of them.
    ASSERT_GT(ambiguous.size(), 1000);
    // Seven of these characters per entry, taking the collected text in order.
    for (qsizetype i = 0; i < ambiguous.size(); i += 7)
        entries.append(QStringLiteral("/媒体/") + ambiguous.mid(i, 7) + QStringLiteral(".mp3"));
    // small holds the first entry only; entries grows below into a list of several megabytes.
    const QStringList small = entries.mid(0, 1);
    const QStringList block = entries;
    const qsizetype blockBytes = ListFile::format(block).size();
    // Repeats the block until the formatted size reaches about 3 MiB, so the file spans several of
    // the reader's megabyte pieces; blockBytes is measured in the own GB18030 format.
    for (qsizetype bytes = blockBytes; bytes < 3 * 1024 * 1024; bytes += blockBytes)
        entries += block;

    TempFolder folder;
    for (const QStringList &list : {small, entries}) {
        // Every suffix save handles; for each, the loaded list must equal what was saved.
        for (const char *name : {"a.mls", "a.pls", "a.m3u", "a.m3u8", "a.txt"}) {
            QString error;
            ASSERT_TRUE(ListFile::save(folder.file(name), list, &error)) << qPrintable(error);
            QStringList loaded;
            ASSERT_TRUE(ListFile::load(folder.file(name), &loaded, &error)) << qPrintable(error);
            EXPECT_EQ(loaded, list) << name << " " << list.size();
        }
    }
}

// File names may hold a line feed or carriage return. M3U lists carry them as file URIs; our
// own lists cannot, so saving leaves such an entry out, names it, and keeps the rest.
TEST(ListFileStorage, LineBreaksInNamesRoundTripOrAreNamed)
{
    // The first three entries hold LF, CR or CRLF, the third with a '#' right after the break that
    // would start a comment line if written plainly; the last two are ordinary.
    const QStringList entries{QStringLiteral("/music/line\nfeed.mp3"),
                              QStringLiteral("/music/carriage\rreturn 周.mp3"),
                              QStringLiteral("/music/both\r\n#not a comment.mp3"),
                              QStringLiteral("/music/plain 稻香.mp3"),
                              QStringLiteral("http://radio.example/live")};
    TempFolder folder;
    // Every m3u suffix, in either letter case, writes all entries and reads them all back.
    for (const char *name : {"a.m3u", "a.m3u8", "A.M3U8"}) {
        QString error;
        QStringList left;
        // left receives the entries save could not write; it must be empty here.
        ASSERT_TRUE(ListFile::save(folder.file(name), entries, &error, &left)) << qPrintable(error);
        EXPECT_TRUE(left.isEmpty()) << name;
        QStringList loaded;
        ASSERT_TRUE(ListFile::load(folder.file(name), &loaded, &error)) << qPrintable(error);
        EXPECT_EQ(loaded, entries) << name;
    }
    for (const char *name : {"a.mls", "a.pls", "a.txt"}) {
        QString error;
        QStringList left;
        ASSERT_TRUE(ListFile::save(folder.file(name), entries, &error, &left)) << qPrintable(error);
        // These formats leave out exactly the three entries with breaks, save still succeeds, and
        // the file holds only the other two.
        EXPECT_EQ(left, entries.mid(0, 3)) << name;
        QStringList loaded;
        ASSERT_TRUE(ListFile::load(folder.file(name), &loaded, &error)) << qPrintable(error);
        EXPECT_EQ(loaded, entries.mid(3)) << name;
    }
}

// Makes a file by its name's bytes, which need not be UTF-8; returns the name's text.
QString makeFile(const QByteArray &bytes)
{
    // O_CREAT makes an empty file under the raw bytes; the descriptor is only closed again.
    const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
    // Gives an empty string when the file could not be made.
    return fd >= 0 ? LocalPath::fromBytes(bytes) : QString();
}

QByteArray bytesOf(const TempFolder &folder)
{
    // The folder's absolute path as bytes, so raw name bytes can be appended to it.
    return LocalPath::toBytes(QDir(folder.path()).absolutePath());
}

// File names that are not UTF-8 (GBK, as an archive made on Windows unpacks, or Latin-1) are
// kept as their bytes through every kind of list, beside names that are; each list names them
// by their file URIs, and our own lists keep other "file:" addresses as they were.
TEST(ListFileStorage, NamesThatAreNotUtf8RoundTrip)
{
    TempFolder folder;
    const QByteArray base = bytesOf(folder);
    // Created with a UTF-8 name, to hold the second file, whose own name is raw bytes.
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("用户"))));
    const QStringList entries{makeFile(base + "/\xC7\xFA.mp3"), // GBK "曲"
                              makeFile(base + "/用户/\xB8\xE8\xC7\xFA 1.mp3"),
                              makeFile(base + "/caf\xE9 #1.mp3"),
                              QStringLiteral("/音乐/稻香.mp3"), QStringLiteral("http://h/live")};
    // The first entry must carry raw bytes and the second must name an existing file, or the round
    // trip below would not cover them.
    ASSERT_TRUE(LocalPath::holdsRawBytes(entries.at(0)));
    ASSERT_TRUE(LocalPath::isFile(entries.at(1)));
    for (const char *name : {"a.mls", "a.pls", "a.m3u", "a.m3u8", "A.M3U8", "a.txt"}) {
        QString error;
        QStringList left;
        ASSERT_TRUE(ListFile::save(folder.file(name), entries, &error, &left)) << qPrintable(error);
        EXPECT_TRUE(left.isEmpty()) << name;
        // The saved file is read back as bytes to check how the raw names were written.
        const QByteArray bytes = folder.read(QString::fromLatin1(name));
        // In every format the file begins with the first entry's file URL followed by CRLF, with
        // no header line before it.
        EXPECT_TRUE(bytes.startsWith(LocalPath::toFileUrl(entries.at(0)).toLatin1() + "\r\n"))
            << name;
        // The raw name bytes appear percent-escaped in the URL.
        EXPECT_TRUE(bytes.contains("/%C7%FA.mp3\r\n")) << name;
        QStringList loaded;
        ASSERT_TRUE(ListFile::load(folder.file(name), &loaded, &error)) << qPrintable(error);
        // Loading turns the URLs back into the very same entries, raw bytes included.
        EXPECT_EQ(loaded, entries) << name;
    }
    const QStringList typed{QStringLiteral("file:///typed/by/hand.mp3")};
    // A "file:" address typed as text comes back from an own list as the same string, not as a
    // local path.
    EXPECT_EQ(ListFile::parse(ListFile::format(typed, "mls"), "mls"), typed);
}

// Lists of other players: a GBK list made on Windows names the files unpacked beside it by
// their GBK names; a UTF-8 list written by a program that copied names as it found them keeps
// their bytes.
TEST(ListFileStorage, OtherPlayersListsNameFilesByTheirBytes)
{
    TempFolder folder;
    const QByteArray base = bytesOf(folder);
    // The folder is created under a raw byte name.
    ASSERT_EQ(::mkdir((base + "/\xB8\xE8").constData(), 0755), 0); // "歌"
    const QString gbk = makeFile(base + "/\xB8\xE8\xC7\xFA.mp3");       // "歌曲"
    const QString inFolder = makeFile(base + "/\xB8\xE8/\xC7\xFA.mp3"); // "歌/曲"
    const QString absolute = makeFile(base + "/\xCE\xD2.mp3");          // "我"
    const QString utf8 = makeFile(base + "/我.mp3");
    // Built from text only; no file of this name is made.
    const QString missing = QDir(folder.path()).absolutePath() + QStringLiteral("/无.mp3");
    // A GBK list as written on Windows: relative names, a backslash as separator, one name with no
    // file, and one whose file exists only under its UTF-8 name.
    folder.write(QStringLiteral("windows.m3u"),
                 "#EXTM3U\r\n" +
                     Gb18030::encode(QStringLiteral("歌曲.mp3\r\n歌\\曲.mp3\r\n无.mp3\r\n我.mp3\r\n")));
    // A list with the m3u8 suffix whose lines carry the raw name bytes of files on disk.
    folder.write(QStringLiteral("copied.m3u8"),
                 "#EXTM3U\n" + base + "/\xB8\xE8\xC7\xFA.mp3\n" + base + "/\xCE\xD2.mp3\n");
    QStringList entries;
    QString error;
    ASSERT_TRUE(ListFile::load(folder.file(QStringLiteral("windows.m3u")), &entries, &error));
    // A name that is there in UTF-8 is taken as it reads.
    EXPECT_EQ(entries, (QStringList{gbk, inFolder, missing, utf8}));
    // entries is reused; load replaces its content.
    ASSERT_TRUE(ListFile::load(folder.file(QStringLiteral("copied.m3u8")), &entries, &error));
    // Raw bytes that are not UTF-8 map to the files they name instead of being decoded.
    EXPECT_EQ(entries, (QStringList{gbk, absolute}));
}

// One cleaning case: bytes, suffix, and the entries with their control characters removed.
struct CleanCase
{
    const char *name;
    QByteArray bytes;
    QString suffix;
    QStringList expected;
};

class ListFileCleaning : public ::testing::TestWithParam<CleanCase>
{
};

TEST_P(ListFileCleaning, AddressesKeepNoControlCharacters)
{
    EXPECT_EQ(ListFile::parse(GetParam().bytes, GetParam().suffix), GetParam().expected);
}

// Control characters such as ESC, TAB, BEL and 0x01 are dropped from network addresses in every
// list kind; a local name keeps its tab, and a NUL percent-encoded in a file URI is removed after
// decoding.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListFileCleaning,
    ::testing::Values(
        CleanCase{"EscapeInAddress", "http://a.example/x\x1b[0m.mp3\r\n", "mls",
                  {"http://a.example/x[0m.mp3"}},
        CleanCase{"TabAndBellInM3uAddress", "#EXTM3U\nmms://a.example/\ttv\x07\n", "m3u",
                  {"mms://a.example/tv"}},
        CleanCase{"PlsValue", "[playlist]\nFile1=rtsp://a.example/\x01" "cam\n", "pls",
                  {"rtsp://a.example/cam"}},
        CleanCase{"LocalNameKeepsItsTab", "/music/a\tb.mp3\r\n", "mls", {"/music/a\tb.mp3"}},
        CleanCase{"EncodedNulInFileUri", "file:///music/a%00b.mp3\n", "m3u8",
                  {"/music/ab.mp3"}}),
    [](const ::testing::TestParamInfo<CleanCase> &info) { return std::string(info.param.name); });

// Lists of other players in the single-byte code pages of other languages, and in Big5,
// are read in theirs; short Chinese text stays GB18030.
TEST(ListFileParse, OtherPlayersCodePages)
{
    const QStringList russian{QStringLiteral("Кино - Группа крови"),
                              QStringLiteral("Кино - Звезда по имени Солнце"),
                              QStringLiteral("ДДТ - Что такое осень"),
                              QStringLiteral("Сплин - Выхода нет"),
                              QStringLiteral("Земфира - Хочешь"),
                              QStringLiteral("Ария - Беспечный ангел")};
    const QStringList chinese{QStringLiteral("周杰伦 - 稻香"), QStringLiteral("王菲 - 红豆"),
                              QStringLiteral("邓丽君 - 月亮代表我的心"),
                              QStringLiteral("陈奕迅 - 十年")};
    const QStringList german{QStringLiteral("Die Ärzte - Schrei nach Liebe"),
                             QStringLiteral("Größe und Übermaß"),
                             QStringLiteral("Mädchen für alles")};
    const QStringList traditional{QStringLiteral("周杰倫 - 稻香"), QStringLiteral("王菲 - 紅豆"),
                                  QStringLiteral("鄧麗君 - 月亮代表我的心"),
                                  QStringLiteral("陳奕迅 - 十年")};
    // Each case names a codec for QStringEncoder and the titles to encode with it; the last two
    // GB18030 cases hold one short title each.
    const struct
    {
        const char *codec;
        QStringList titles;
    } cases[] = {{"windows-1251", russian}, {"KOI8-R", russian},
                 {"ISO-8859-1", german},    {"Big5", traditional},
                 {"GB18030", chinese},      {"GB18030", {QStringLiteral("稻香")}},
                 {"GB18030", {QStringLiteral("/媒体/一")}}};
    for (const auto &c : cases) {
        QStringList paths;
        QString m3u = QStringLiteral("#EXTM3U\n");
        QString pls = QStringLiteral("[playlist]\n");
        // Russian titles get a Cyrillic folder so the whole path is in the code page; the other
        // cases use an ASCII folder.
        const QString folder =
            c.titles == russian ? QStringLiteral("/музыка/") : QStringLiteral("/media/");
        for (const QString &title : c.titles) {
            paths.append(folder + title + QStringLiteral(".mp3"));
            // The same titles go into an m3u with #EXTINF lines and a pls with FileN and TitleN
            // keys, and both must give the paths only.
            m3u += QStringLiteral("#EXTINF:240,%1\n%2\n").arg(title, paths.last());
            pls += QStringLiteral("File%1=%2\nTitle%1=%3\n").arg(paths.size()).arg(paths.last(), title);
        }
        QStringEncoder encoder(c.codec);
        // Stops the case if this Qt has no such codec.
        ASSERT_TRUE(encoder.isValid()) << c.codec;
        EXPECT_EQ(ListFile::parse(encoder.encode(m3u), QStringLiteral("m3u")), paths) << c.codec;
        EXPECT_EQ(ListFile::parse(encoder.encode(pls), QStringLiteral("pls")), paths) << c.codec;
    }
}

TEST(ListFileParse, PlsDeclaringNoEntriesGivesNone)
{
    // Four forms of an empty pls: CRLF or LF ends, blank lines, a mixed-case header, with and
    // without NumberOfEntries=0.
    for (const QByteArray &bytes :
         {QByteArray("[playlist]\nNumberOfEntries=0\nVersion=2\n"),
          QByteArray("[playlist]\r\nNumberOfEntries=0\r\n"), QByteArray("[playlist]\n\n"),
          QByteArray("[Playlist]\n\nNumberOfEntries=0\n\nVersion=2\n\n")}) {
        EXPECT_EQ(ListFile::parse(bytes, QStringLiteral("pls")), QStringList()) << bytes.constData();
        TempFolder folder;
        folder.write(QStringLiteral("empty.pls"), bytes);
        // Prefilled to show that an empty pls loads without error and leaves the list empty.
        QStringList loaded{QStringLiteral("before")};
        QString error;
        ASSERT_TRUE(ListFile::load(folder.file(QStringLiteral("empty.pls")), &loaded, &error));
        EXPECT_EQ(loaded, QStringList());
    }
}

// Lists are read in pieces of a megabyte: a line end or a character cut by a piece boundary
// must read as if the file were read whole.
TEST(ListFileParse, PieceBoundariesCutNothing)
{
    // The piece size named above; each case puts its text just before a piece boundary.
    const qsizetype piece = 1024 * 1024;
    const QString rare = QString::fromUcs4(U"\U00020BB7");
    struct Case
    {
        const char *name;
        const char *suffix;
        qsizetype before; // bytes of "a" before the text, so the text starts there
        QByteArray text;
    };
    // before = piece - 1 puts the text's first byte last in the first piece: in CrLfCut the CR
    // ends the piece and the LF starts the next, and in LoneCrAtTheEnd a CR ending the piece is
    // followed by 'c'. The four-byte case uses piece - 2, so its bytes split two and two; the
    // detected UTF-8 case splits its first character two and one.
    const QList<Case> cases = {
        {"CrLfCut", "mls", piece - 1, "\r\nb\r\n"},
        {"LoneCrAtTheEnd", "mls", piece - 1, "\rc"},
        {"Gb18030TwoByteCut", "mls", piece - 1, Gb18030::encode(QStringLiteral("中文\r\n"))},
        {"Gb18030FourByteCut", "mls", piece - 2, Gb18030::encode(rare + "\r\n")},
        {"Utf8ThreeByteCut", "m3u8", piece - 1, QStringLiteral("中文\n").toUtf8()},
        {"Utf8DetectedCut", "m3u", piece - 2, QStringLiteral("中文歌曲\n").toUtf8()},
    };
    for (const Case &c : cases) {
        // Every case ends with a break and "/last", so the text after the cut is followed by one
        // more entry.
        const QByteArray bytes = QByteArray(c.before, 'a') + c.text + "\r\n/last";
        // The expected entries come from decoding the whole buffer at once, GB18030 for mls and
        // UTF-8 otherwise, then splitting it with TextLines::split.
        const QString text = QString::fromLatin1(c.suffix) == QLatin1String("mls")
                                 ? Gb18030::decode(bytes)
                                 : QString::fromUtf8(bytes);
        EXPECT_EQ(ListFile::parse(bytes, QString::fromLatin1(c.suffix)), TextLines::split(text))
            << c.name;
    }
}

TEST(ListFileStorage, RelativeEntriesAreTakenFromTheListsFolder)
{
    TempFolder folder;
    QDir().mkpath(folder.file("lists"));
    const QString base = QDir(folder.file("lists")).absolutePath();
    // Relative names, one going up with "..", an absolute path, two network addresses and a
    // Windows drive path.
    folder.write("lists/a.m3u", "#EXTM3U\nsong.mp3\n../up/b.mp3\n/abs/c.mp3\n"
                                "http://h/d\nmms://h/e\nC:\\f.mp3\n");
    folder.write("lists/b.pls", "[playlist]\nFile1=sub/x.mp3\nFile2=/y.mp3\n");
    QStringList entries;
    QString error;
    ASSERT_TRUE(ListFile::load(folder.file("lists/a.m3u"), &entries, &error));
    // Relative names are joined to the list's absolute folder and ".." is folded by cleanPath;
    // absolute paths, URLs and the drive path stay as written.
    const QStringList expectedM3u{base + "/song.mp3", QDir::cleanPath(base + "/../up/b.mp3"),
                                  "/abs/c.mp3", "http://h/d", "mms://h/e", "C:\\f.mp3"};
    EXPECT_EQ(entries, expectedM3u);
    ASSERT_TRUE(ListFile::load(folder.file("lists/b.pls"), &entries, &error));
    const QStringList expectedPls{base + "/sub/x.mp3", "/y.mp3"};
    EXPECT_EQ(entries, expectedPls);
}

// Lists written by players on other systems: Windows separators in relative entries, and
// local files given as percent-encoded file URIs.
TEST(ListFileStorage, OtherPlayersEntriesBecomeLocalPaths)
{
    TempFolder folder;
    QDir().mkpath(folder.file("lists"));
    const QString base = QDir(folder.file("lists")).absolutePath();
    // A file whose name holds a real backslash, so its entry must keep the backslash instead of
    // taking it as a separator.
    folder.write("lists/kept\\as is.mp3", "a file whose name holds a backslash");
    struct Case
    {
        QByteArray line;
        QString expected;
    };
    // Backslashes become separators unless a file with the literal name exists; file URIs, with or
    // without localhost and in any letter case of the scheme, are decoded to local paths, while an
    // http address keeps its escapes.
    const QList<Case> cases = {
        {"sub\\song.mp3", base + "/sub/song.mp3"},
        {"..\\up\\b.mp3", QDir::cleanPath(base + "/../up/b.mp3")},
        {"kept\\as is.mp3", base + "/kept\\as is.mp3"},
        {"C:\\Music\\a.mp3", "C:\\Music\\a.mp3"},
        {"file:///tmp/%E7%94%B5%E5%BD%B1%201.mp4", QStringLiteral("/tmp/电影 1.mp4")},
        {"file://localhost/m/a%26b%25.mp3", "/m/a&b%.mp3"},
        {"FILE:///m/x.mp3", "/m/x.mp3"},
        {"http://h/a%20b.mp3", "http://h/a%20b.mp3"},
    };
    // The same lines go into an m3u8 with a header and into a pls as File1, File2 and so on.
    for (const char *name : {"a.m3u8", "b.pls"}) {
        const bool pls = QByteArray(name).endsWith("pls");
        QByteArray bytes = pls ? "[playlist]\r\n" : "#EXTM3U\r\n";
        QStringList expected;
        int number = 0;
        for (const Case &c : cases) {
            bytes += (pls ? "File" + QByteArray::number(++number) + "=" : QByteArray()) + c.line +
                     "\r\n";
            expected.append(c.expected);
        }
        folder.write(QStringLiteral("lists/") + name, bytes);
        QStringList entries;
        QString error;
        ASSERT_TRUE(ListFile::load(folder.file(QStringLiteral("lists/") + name), &entries, &error));
        EXPECT_EQ(entries, expected) << name;
    }
}

TEST(ListFileStorage, FullDiskKeepsTheOldListAndSaysWhy)
{
    FullDisk disk(64 * 1024);
    const QString path = disk.file(QStringLiteral("list.mls"));
    const QStringList old{QStringLiteral("/媒体/旧.mp3")};
    QString error;
    // The old list is saved before arm(), so only the large save runs while the disk is armed.
    ASSERT_TRUE(ListFile::save(path, old, &error));
    QStringList large;
    for (int i = 0; i < 5000; ++i)
        large.append(QStringLiteral("/媒体/很长的文件名称/第%1首.mp3").arg(i));
    disk.arm();
    const bool saved = ListFile::save(path, large, &error);
    disk.disarm();
    EXPECT_FALSE(saved);
    // The save fails with the disk's own cause, and the old list still loads unchanged.
    EXPECT_EQ(error, disk.cause());
    QStringList loaded;
    ASSERT_TRUE(ListFile::load(path, &loaded, &error));
    EXPECT_EQ(loaded, old);
}

TEST(ListFileStorage, ListAboveTheLimitIsRefusedWithItsSize)
{
    TempFolder folder;
    QFile big(folder.file("big.mls"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(ListFile::MaxFileBytes + 1)); // sparse: takes no disk
    big.close();
    QStringList entries{"kept"};
    QString error;
    // A file larger than MaxFileBytes is refused, entries stay as they were, and the message
    // states the size in megabytes.
    EXPECT_FALSE(ListFile::load(big.fileName(), &entries, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("257 MB"))) << qPrintable(error);
    EXPECT_EQ(entries, QStringList{"kept"});
}

TEST(ListFileStorage, FailuresReportTheSystemText)
{
    TempFolder folder;
    QStringList entries{"kept"};
    QString error;
    // A missing file fails with a system message and leaves entries as they were.
    EXPECT_FALSE(ListFile::load(folder.file("missing.mls"), &entries, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(entries, QStringList{"kept"});
    error.clear();
    // Saving into folders that do not exist fails with a message, so save does not create them.
    EXPECT_FALSE(ListFile::save(folder.file("no/such/folder/a.mls"), entries, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace

namespace {

// isUtf8 accepts only well-formed UTF-8, four-byte forms included; each rejected case breaks one
// rule.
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
