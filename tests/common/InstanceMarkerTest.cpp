#include "InstanceMarker.h"

#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(InstanceMarker, SecondHolderIsRefusedUntilTheFirstLetsGo)
{
    auto first = std::make_unique<InstanceMarker>(QStringLiteral("marker_test"));
    ASSERT_TRUE(first->tryTake());
    InstanceMarker second(QStringLiteral("marker_test"));
    EXPECT_FALSE(second.tryTake());
    EXPECT_FALSE(second.waitAndTake(50));
    EXPECT_EQ(second.holderPid(), QCoreApplication::applicationPid());
    first.reset();
    EXPECT_TRUE(second.waitAndTake(1000));
}

// A marker whose holder died is simply taken: the lock goes with the process.
TEST(InstanceMarker, MarkerOfAKilledProcessIsTaken)
{
    InstanceMarker probe(QStringLiteral("marker_test_killed"));
    QProcess holder;
    // flock(1) holds the same kind of lock while its command runs; --close keeps the lock out
    // of the command, so killing flock is the holder dying.
    holder.start(QStringLiteral("flock"), {QStringLiteral("--close"), probe.path(), QStringLiteral("sleep"), "5"});
    ASSERT_TRUE(holder.waitForStarted(5000));
    // Wait until flock holds it; a lock we take meanwhile must be given back at once.
    QDeadlineTimer deadline(5000);
    bool heldByOther = false;
    while (!heldByOther && !deadline.hasExpired()) {
        InstanceMarker attempt(QStringLiteral("marker_test_killed"));
        heldByOther = !attempt.tryTake();
        if (!heldByOther)
            QThread::msleep(10);
    }
    ASSERT_TRUE(heldByOther);

    holder.kill();
    holder.waitForFinished(5000);
    EXPECT_TRUE(probe.waitAndTake(2000));
}

// Without a runtime folder the marker goes to the shared temporary folder, where another user
// may have planted the name first. Whatever was planted, the file it points at stays whole.
enum class Plant { Nothing, FolderLink, MarkerLinkInOurFolder, FolderOfAnotherUser };

class InstanceMarkerFallback : public ::testing::TestWithParam<Plant>
{
};

TEST_P(InstanceMarkerFallback, NeverTruncatesAPlantedTarget)
{
    TempFolder scratch;
    QDir().mkpath(scratch.file("tmp"));
    QDir().mkpath(scratch.file("home"));
    QDir().mkpath(scratch.file("victim"));
    scratch.write("victim/marker_fallback", "precious");
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", QByteArray());
    const ScopedEnvironment tmp("TMPDIR", QFile::encodeName(scratch.file("tmp")));
    const ScopedEnvironment home("HOME", QFile::encodeName(scratch.file("home")));
    const ScopedEnvironment cache("XDG_CACHE_HOME", QByteArray());
    const QString shared = scratch.file("tmp") + QStringLiteral("/velmaris-%1").arg(::getuid());

    switch (GetParam()) {
    case Plant::Nothing:
        break;
    case Plant::FolderLink:
        ASSERT_TRUE(QFile::link(scratch.file("victim"), shared));
        break;
    case Plant::MarkerLinkInOurFolder:
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_TRUE(QFile::link(scratch.file("victim/marker_fallback"), shared + "/marker_fallback"));
        break;
    case Plant::FolderOfAnotherUser:
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to make a folder of another user";
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_TRUE(QFile::link(scratch.file("victim/marker_fallback"), shared + "/marker_fallback"));
        ASSERT_EQ(::lchown(QFile::encodeName(shared).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
        break;
    }

    InstanceMarker marker(QStringLiteral("marker_fallback"));
    const bool taken = marker.tryTake();
    EXPECT_EQ(scratch.read("victim/marker_fallback"), QByteArray("precious"));
    if (GetParam() == Plant::MarkerLinkInOurFolder) {
        EXPECT_FALSE(taken) << "a link in place of the marker is not opened";
        return;
    }
    EXPECT_TRUE(taken);
    if (GetParam() == Plant::Nothing) {
        EXPECT_EQ(marker.path(), shared + "/marker_fallback");
        struct stat info = {};
        ASSERT_EQ(::lstat(QFile::encodeName(shared).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    } else {
        EXPECT_FALSE(marker.path().startsWith(shared)) << marker.path().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Plants, InstanceMarkerFallback,
                         ::testing::Values(Plant::Nothing, Plant::FolderLink,
                                           Plant::MarkerLinkInOurFolder,
                                           Plant::FolderOfAnotherUser));

} // namespace
