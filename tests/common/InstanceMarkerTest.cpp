#include "InstanceMarker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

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

} // namespace
