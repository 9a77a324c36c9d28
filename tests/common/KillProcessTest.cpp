/*
 * Tests KillProcess and KillProcessWithId on copies of /bin/sleep started under chosen names from
 * temporary folders. A match ignores letter case and ends the process at once, so QProcess reports
 * a crash exit. Other names and the calling process are left alone, and a kill by id happens only
 * when that process has the given name.
 */
#include "KillProcess.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// A harmless program under the player's name: a copy of sleep.
QString sleeperNamed(const TempFolder &folder, const QString &name)
{
    const QString path = folder.file(name);
    // The copy carries the chosen file name, so the running process is known by that name instead
    // of sleep.
    QFile::copy(QStringLiteral("/bin/sleep"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A name of this run's own, so no player that happens to run on the machine is ended.
QString uniqueName()
{
    return QStringLiteral("vmtest%1").arg(QCoreApplication::applicationPid());
}

TEST(KillProcess, EndsTheProcessOfThatNameWithoutRegardToCase)
{
    TempFolder folder;
    QProcess sleeper;
    sleeper.start(sleeperNamed(folder, uniqueName()), {"60"});
    ASSERT_TRUE(sleeper.waitForStarted(5000));

    EXPECT_TRUE(KillProcess(uniqueName().toUpper()));
    ASSERT_TRUE(sleeper.waitForFinished(5000));
    EXPECT_EQ(sleeper.exitStatus(), QProcess::CrashExit) << "ended at once, not asked to quit";
}

TEST(KillProcess, FindsNothingForOtherNames)
{
    TempFolder folder;
    QProcess sleeper;
    sleeper.start(sleeperNamed(folder, uniqueName() + "-helper"), {"60"});
    ASSERT_TRUE(sleeper.waitForStarted(5000));

    // The running name only begins with the name asked for, so the two do not match and the
    // sleeper keeps running.
    EXPECT_FALSE(KillProcess(uniqueName()));
    EXPECT_FALSE(sleeper.waitForFinished(200));
    sleeper.kill();
    sleeper.waitForFinished(5000);
}

TEST(KillProcess, ByIdEndsOnlyAProcessOfThatName)
{
    TempFolder folder;
    QProcess sleeper;
    sleeper.start(sleeperNamed(folder, "velmaris"), {"60"});
    ASSERT_TRUE(sleeper.waitForStarted(5000));

    // The sleeper's id with the wrong name must fail and leave it running.
    EXPECT_FALSE(KillProcessWithId(sleeper.processId(), QStringLiteral("tool")));
    EXPECT_FALSE(sleeper.waitForFinished(100));
    // The calling process's own id is refused.
    EXPECT_FALSE(KillProcessWithId(QCoreApplication::applicationPid(), QStringLiteral("common_tests")));
    // Id 0 is refused whatever the name.
    EXPECT_FALSE(KillProcessWithId(0, QStringLiteral("velmaris")));
    // The right id with the name in another letter case ends the sleeper.
    EXPECT_TRUE(KillProcessWithId(sleeper.processId(), QStringLiteral("Velmaris")));
    ASSERT_TRUE(sleeper.waitForFinished(5000));
    EXPECT_EQ(sleeper.exitStatus(), QProcess::CrashExit);
}

TEST(KillProcess, NeverEndsTheCallingProcess)
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_FALSE(KillProcess(self.isEmpty() ? QStringLiteral("common_tests") : self));
}

} // namespace
