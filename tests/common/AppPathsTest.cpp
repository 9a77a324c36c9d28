/*
 * Runs AppPaths::writableFolder and settingsFile under four combinations of program folder and
 * XDG_CONFIG_HOME, each in fresh temporary program and home folders. A plain, writable program
 * folder keeps the settings itself. An installed marker or a read-only folder sends them to
 * XDG_CONFIG_HOME/velmaris, or to HOME/.config/velmaris for the case where that variable is given
 * no value. The chosen folder must exist afterwards.
 */
#include "AppPaths.h"
#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

enum class Folder { Plain, Installed, ReadOnly };
enum class ConfigHome { Set, Unset };
enum class Expect { ProgramFolder, ConfigHomeVelmaris, HomeDotConfigVelmaris };

struct Case
{
    const char *name;
    Folder folder;
    ConfigHome configHome;
    Expect expect;
};

class WritableFolderTest : public ::testing::TestWithParam<Case>
{
protected:
    void TearDown() override
    {
        // Owner write access is restored so the temporary folder can be removed, and the program
        // folder override is cleared so later tests see the real one.
        QFile::setPermissions(m_program.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        AppPaths::setProgramFolderForTesting(QString());
    }

    TempFolder m_program;
    TempFolder m_home;
};

TEST_P(WritableFolderTest, SettingsLiveWhereTheUserMayKeepThem)
{
    const Case &c = GetParam();
    // File permissions do not stop root, so the read-only case would wrongly pass as writable.
    if (c.folder == Folder::ReadOnly && ::geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder";

    if (c.folder == Folder::Installed)
        m_program.write(AppPaths::InstalledMarkerName, "");
    if (c.folder == Folder::ReadOnly)
        QFile::setPermissions(m_program.path(), QFile::ReadOwner | QFile::ExeOwner);
    AppPaths::setProgramFolderForTesting(m_program.path());

    const QString configHome = m_home.file("config");
    ScopedEnvironment home("HOME", QFile::encodeName(m_home.path()));
    ScopedEnvironment xdg("XDG_CONFIG_HOME",
                  c.configHome == ConfigHome::Set ? QFile::encodeName(configHome) : QByteArray());

    QString expected;
    switch (c.expect) {
    case Expect::ProgramFolder:
        expected = m_program.path();
        break;
    case Expect::ConfigHomeVelmaris:
        expected = configHome + "/velmaris";
        break;
    case Expect::HomeDotConfigVelmaris:
        expected = m_home.path() + "/.config/velmaris";
        break;
    }
    // cleanPath on both sides, so a trailing or doubled separator does not fail the comparison.
    EXPECT_EQ(QDir::cleanPath(AppPaths::writableFolder()), QDir::cleanPath(expected));
    EXPECT_EQ(QDir::cleanPath(AppPaths::settingsFile()), QDir::cleanPath(expected + "/plyset.ini"));
    // writableFolder must create the folder it returns, not only name it.
    EXPECT_TRUE(QDir(expected).exists());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WritableFolderTest,
    ::testing::Values(
        Case{"writable_build_folder", Folder::Plain, ConfigHome::Set, Expect::ProgramFolder},
        // Root, or a prefix the user owns, could write an installed folder: it is still not
        // the place for one user's settings.
        Case{"installed_folder_uses_the_config_home", Folder::Installed, ConfigHome::Set,
             Expect::ConfigHomeVelmaris},
        Case{"installed_folder_without_config_home", Folder::Installed, ConfigHome::Unset,
             Expect::HomeDotConfigVelmaris},
        Case{"read_only_folder", Folder::ReadOnly, ConfigHome::Set, Expect::ConfigHomeVelmaris}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
