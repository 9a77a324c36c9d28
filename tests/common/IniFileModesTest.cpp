#include "IniFile.h"
#include "TempFolder.h"

#include <QFileInfo>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Root reads and writes any file whatever its mode. For as long as this lives, the calling
// thread lays down the two powers that allow it, so the file modes below mean for root what
// they mean for anyone. Does nothing for other users.
class WithoutOverridingFileModes
{
public:
    WithoutOverridingFileModes()
    {
        if (::geteuid() != 0)
            return;
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~WithoutOverridingFileModes()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    bool active() const { return ::geteuid() != 0 || m_lowered; }

private:
    __user_cap_header_struct m_header = {};
    __user_cap_data_struct m_saved[2] = {};
    bool m_lowered = false;
};

const QByteArray Before("[bgImage]\r\nbgFile=keep\r\n[OnlineTip]\r\nContent=tip\r\n");

} // namespace

// A file that can be written but not read is refused for the cause it has: without its keys
// a write would replace them all, and the user must be told what to change.
TEST(IniFileModes, WritableButUnreadableFileIsReportedAsUnreadable)
{
    TempFolder folder;
    const QString path = folder.file("plyset.ini");
    folder.write("plyset.ini", Before);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
    IniFile ini(path);
    {
        const WithoutOverridingFileModes asAnyone;
        if (!asAnyone.active())
            GTEST_SKIP() << "root's powers over file modes cannot be laid down here";
        EXPECT_EQ(ini.readString("bgImage", "bgFile", "default"), QStringLiteral("default"));
        EXPECT_FALSE(ini.writeString("bgImage", "bgFile", "new"));
    }
    const QString error = ini.errorString();
    EXPECT_TRUE(error.contains(QStringLiteral("无法读取"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("没有读取权限"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("没有写入权限"))) << error.toStdString();
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(folder.read("plyset.ini"), Before);
}

// A file its owner made read-only is left as it is, though the folder would let a rename
// replace it, and the refusal says why; reading it goes on as before.
TEST(IniFileModes, ReadOnlyFileIsNotRewrittenByItsOwner)
{
    TempFolder folder;
    const QString path = folder.file("plyset.ini");
    folder.write("plyset.ini", Before);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    struct stat before = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);

    IniFile ini(path);
    EXPECT_FALSE(ini.writeString("bgImage", "bgFile", "new"));
    EXPECT_FALSE(ini.write({{"bgImage", "AutoPlay", "0"}, {"bgImage", "SkinMode", "1"}}));
    const QString error = ini.errorString();
    EXPECT_TRUE(error.contains(QStringLiteral("只读"))) << error.toStdString();
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(ini.readString("bgImage", "bgFile", "default"), QStringLiteral("keep"));

    struct stat after = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_EQ(folder.read("plyset.ini"), Before);

    // Made writable again, it takes writes as any file does.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    EXPECT_TRUE(ini.writeString("bgImage", "bgFile", "new")) << ini.errorString().toStdString();
    EXPECT_EQ(ini.readString("bgImage", "bgFile", "default"), QStringLiteral("new"));
}
