/*
 * Checks IniFile, a reader and writer of INI settings files, through its public calls on files
 * made in temporary folders. Reads are covered case by case by a parameterized suite: names match
 * regardless of letter case, a value ends at its first CR or LF, and text is GB18030 unless the
 * file starts with a UTF-8 byte-order mark. Writes must keep every other line byte for byte and
 * end lines with CR LF. They must leave the old file whole when the disk fills, the lock is held
 * too long or the file cannot be read. A batch write must give the same bytes as single writes.
 */
#include "FullDisk.h"
#include "Gb18030.h"
#include "IniFile.h"
#include "TempFolder.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// One read case holds the raw file bytes, the section and key to look up, and the string expected
// back. The expected string is the <default> marker when nothing should be found.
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
    // The default is a marker that no case stores, so a found empty value and a missing key give
    // different results.
    EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                             QStringLiteral("<default>")),
              c.expected);
}

// Builds a 3000-character value, well past the 2047 characters that the last read case expects
// back.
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
        // Test names may hold only letters, digits and underscores, so each other character
        // becomes an underscore. For example, "names ignore letter case" becomes
        // names_ignore_letter_case.
        QString name = QString::fromUtf8(info.param.name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

TEST(IniFile, MissingFileReadsDefaults)
{
    // The folder does not exist, so each read falls back to the default it was given.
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
    // Any nonzero integer, negative ones included, reads as true, and 0 reads as false.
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
    // Booleans are stored as 1 and 0, and each new key goes after the last one, so the bytes
    // follow the order of the calls.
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
    // Section and key match regardless of case, but the rewritten key takes the caller's spelling.
    // bgFile=old becomes BGFILE=new, while the header stays [bgImage].
    ASSERT_TRUE(ini.writeString("BGIMAGE", "BGFILE", "new"));
    // A new key in an existing section goes after that section's last non-blank line, here after
    // noequals and before the blank line.
    ASSERT_TRUE(ini.writeString("bgImage", "SkinFile", "s.skn"));
    // A missing section is added at the end. The last line, [Other]\rx=1, had no line end, so CR
    // LF is added to it first.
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
    // The read stops at the first CR LF, and After is still found, so the value's extra lines do
    // not hide later keys.
    EXPECT_EQ(ini.readString("OnlineTip", "Content", ""), QStringLiteral("line one"));
    EXPECT_EQ(ini.readString("OnlineTip", "After", ""), QStringLiteral("x"));
    EXPECT_TRUE(folder.read("f.ini").contains("line one\r\nline two\r\nline three\r\n"));
}

TEST(IniFile, TextIsGb18030AndLosesNothingGbkLacks)
{
    TempFolder folder;
    IniFile ini(folder.file("f.ini"));
    // Korean text and an emoji lie outside GBK, but GB18030 encodes both, so they read back
    // unchanged.
    const QString outsideGbk = QStringLiteral("한국 😀");
    ASSERT_TRUE(ini.writeString("s", "gbk", QStringLiteral("中文")));
    ASSERT_TRUE(ini.writeString("s", "other", outsideGbk));
    // 中文 is stored as its two-byte GBK form, which GB18030 shares.
    EXPECT_TRUE(folder.read("f.ini").contains("gbk=\xd6\xd0\xce\xc4\r\n"));
    EXPECT_EQ(ini.readString("s", "other", ""), outsideGbk);
    EXPECT_EQ(Gb18030::decode(Gb18030::encode(outsideGbk)), outsideGbk);
}

TEST(IniFile, FailedWriteNamesTheFileAndChangesNothing)
{
    // The folder is missing, so the file cannot be created, and the error text must carry the
    // path.
    IniFile ini(QStringLiteral("/nonexistent-folder/plyset.ini"));
    EXPECT_FALSE(ini.writeString("s", "k", "v"));
    EXPECT_TRUE(ini.errorString().contains(QStringLiteral("/nonexistent-folder/plyset.ini")));
}

// The settings as they were must survive a save that the disk cannot take.
TEST(IniFile, FullDiskKeepsTheOldFileAndNamesTheCause)
{
    FullDisk disk(64 * 1024);
    const QString path = disk.file(QStringLiteral("plyset.ini"));
    const QByteArray before = "[bgImage]\r\nbgFile=old.bmp\r\n" + QByteArray(8000, ';') + "\r\n";
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(before), before.size());
    }
    IniFile ini(path);
    // The disk is armed around the save alone, so the setup write above and the checks below run
    // normally.
    disk.arm();
    const bool written = ini.writeString("OnlineTip", "Content", QString(100000, QLatin1Char('x')));
    disk.disarm();
    EXPECT_FALSE(written);
    EXPECT_TRUE(ini.errorString().contains(disk.cause())) << ini.errorString().toStdString();
    EXPECT_TRUE(ini.errorString().contains(path));
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), before);
    // Only the lock file may remain next to the settings file. Any other name would be a temporary
    // copy left behind by the failed save.
    const QStringList expected = {".plyset.ini.lock", "plyset.ini"};
    EXPECT_EQ(QDir(disk.file(".")).entryList(QDir::Files | QDir::Hidden), expected)
        << "no temporary file is left behind";
}

// A settings file that exists but cannot be read must never be replaced by the few keys of
// one write. /proc/self/mem answers a read at offset 0 with an I/O error for every user, root
// too; mode 0200 stops only other users.
TEST(IniFile, UnreadableFileIsNeverWritten)
{
    TempFolder folder;
    const QString path = folder.file("plyset.ini");
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path));
    IniFile ini(path);
    EXPECT_EQ(ini.readString("bgImage", "bgFile", "d"), QStringLiteral("d"));
    EXPECT_FALSE(ini.writeString("bgImage", "bgFile", "x"));
    EXPECT_FALSE(ini.write({{"a", "b", "c"}, {"d", "e", "f"}}));
    EXPECT_TRUE(ini.errorString().contains(QStringLiteral("无法读取"))) << ini.errorString().toStdString();
    // A save that replaced the file would leave a regular file here in place of the link.
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), QStringLiteral("/proc/self/mem"));

    // Mode 0200 stops only non-root users, so this check runs just for them. The file is made
    // readable again before its bytes are compared.
    if (::geteuid() != 0) {
        const QString locked = folder.file("locked.ini");
        folder.write("locked.ini", "[bgImage]\r\nbgFile=keep\r\n[Other]\r\nk=1\r\n");
        ASSERT_TRUE(QFile::setPermissions(locked, QFile::WriteOwner));
        IniFile lockedIni(locked);
        EXPECT_FALSE(lockedIni.writeString("bgImage", "bgFile", "x"));
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(folder.read("locked.ini"), QByteArray("[bgImage]\r\nbgFile=keep\r\n[Other]\r\nk=1\r\n"));
    }
}

TEST(IniFile, WriterGivesUpOnALockHeldTooLongAndChangesNothing)
{
    TempFolder folder;
    folder.write("plyset.ini", "[s]\r\nk=old\r\n");
    // The test takes an exclusive flock on the lock file that sits beside the settings file, so
    // the writer's own attempt has to wait for it.
    const int held = ::open(QFile::encodeName(folder.file(".plyset.ini.lock")).constData(),
                            O_RDWR | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The wait is cut to 200 ms and is set back to 5000 ms before any check, so a failing check
    // cannot leave it short for later tests.
    IniFile::setLockWaitForTesting(200);
    IniFile ini(folder.file("plyset.ini"));
    const bool written = ini.writeString("s", "k", "new");
    ::close(held);
    const bool writtenAfterwards = ini.writeString("s", "j", "1");
    IniFile::setLockWaitForTesting(5000);
    EXPECT_FALSE(written);
    EXPECT_TRUE(ini.errorString().isEmpty()) << "the later write succeeded";
    EXPECT_TRUE(writtenAfterwards);
    // Only j=1 from the second write appears. k keeps old because the first write gave up.
    EXPECT_EQ(folder.read("plyset.ini"), QByteArray("[s]\r\nk=old\r\nj=1\r\n"));
}

// Writing several keys in one pass gives the very bytes that writing them one by one gives.
struct BatchCase
{
    const char *name;
    QByteArray before;
};

class IniFileBatch : public ::testing::TestWithParam<BatchCase>
{
};

TEST_P(IniFileBatch, OnePassEqualsOneKeyAtATime)
{
    // The entries repeat bgImage/bgFile and new/New in other letter cases. The batch must apply
    // them in order as single writes would, so the later value wins and keeps its own spelling.
    const QList<IniFile::Entry> entries = {
        {"bgImage", "bgFile", QStringLiteral("背景.bmp")},
        {"bgImage", "Stretch", "1"},
        {"New", "a", "1"},
        {"BGIMAGE", "BGFILE", "second"},
        {"new", "b", "2"},
        {"Other", "x", ""},
    };
    TempFolder folder;
    folder.write("one.ini", GetParam().before);
    folder.write("many.ini", GetParam().before);
    IniFile one(folder.file("one.ini"));
    IniFile many(folder.file("many.ini"));
    ASSERT_TRUE(one.write(entries));
    for (const IniFile::Entry &entry : entries)
        ASSERT_TRUE(many.writeString(entry.section, entry.key, entry.value));
    EXPECT_EQ(folder.read("one.ini"), folder.read("many.ini"));
    EXPECT_EQ(one.readString("bgImage", "bgFile", ""), QStringLiteral("second"));
    EXPECT_EQ(one.readString("new", "B", ""), QStringLiteral("2"));

    // What a write leaves for the next read in this process is what the file says.
    QStringList remembered;
    // remembered holds what the object answers right after its own write. The file is then deleted
    // and written again with the same bytes, so the next reads must come from the new file, and
    // the two lists must match.
    for (const IniFile::Entry &entry : entries)
        remembered.append(one.readString(entry.section, entry.key, "<none>"));
    const QByteArray bytes = folder.read("one.ini");
    QFile::remove(folder.file("one.ini"));
    folder.write("one.ini", bytes);
    QStringList fromDisk;
    for (const IniFile::Entry &entry : entries)
        fromDisk.append(one.readString(entry.section, entry.key, "<none>"));
    EXPECT_EQ(remembered, fromDisk);
}

// The cases are: no file yet; sections already present with a last line that lacks a line end; and
// an LF-only file with no final line end.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileBatch,
    ::testing::Values(BatchCase{"no_file", QByteArray()},
                      BatchCase{"sections_present",
                                "[Other]\r\nx=9\r\n\r\n[bgImage]\r\nbgFile=a\r\n\r\n[Tail]\r\nt=1"},
                      BatchCase{"no_final_line_end", "[bgImage]\nStretch=0"}),
    [](const ::testing::TestParamInfo<BatchCase> &info) { return std::string(info.param.name); });

// A file that starts with a UTF-8 byte-order mark is UTF-8 and stays so.
TEST(IniFile, Utf8FileWithByteOrderMark)
{
    TempFolder folder;
    folder.write("f.ini", "\xEF\xBB\xBF[bgImage]\r\nbgFile=\xE4\xB8\xAD\xE6\x96\x87\r\n");
    IniFile ini(folder.file("f.ini"));
    EXPECT_EQ(ini.readString("bgImage", "bgFile", ""), QStringLiteral("中文"));
    // The new key is written as UTF-8, and the byte-order mark at the start stays in place.
    ASSERT_TRUE(ini.writeString("bgImage", "SkinFile", QStringLiteral("皮肤")));
    EXPECT_EQ(folder.read("f.ini"),
              QByteArray("\xEF\xBB\xBF[bgImage]\r\nbgFile=\xE4\xB8\xAD\xE6\x96\x87\r\n"
                         "SkinFile=\xE7\x9A\xAE\xE8\x82\xA4\r\n"));
}

// Reads after a change made by another program see the change, even a same-size one.
TEST(IniFile, ReadsSeeChangesMadeBehindTheirBack)
{
    TempFolder folder;
    folder.write("f.ini", "[s]\r\nk=1\r\n");
    const IniFile ini(folder.file("f.ini"));
    EXPECT_EQ(ini.readInteger("s", "k", 0), 1);
    folder.write("f.ini", "[s]\r\nk=2\r\n");
    // Both contents have the same size, so a reader that judged change by size alone would still
    // answer 1.
    EXPECT_EQ(ini.readInteger("s", "k", 0), 2);
}

} // namespace
