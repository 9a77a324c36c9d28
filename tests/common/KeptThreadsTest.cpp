#include "KeptThreads.h"
#include "TestApplication.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

namespace {

// The threads of this process, as the system counts them.
qsizetype threadCount()
{
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

template <typename Done> bool runEventsUntil(Done done)
{
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

TEST(KeptThreadsTest, WorkAfterTheStartNeverStartsAThread)
{
    const auto app = makeApplication();
    KeptThreads::run([] {}).waitForFinished(); // the first use starts them all
    const qsizetype before = threadCount();

    // As many jobs at once as a busy player has (stuck reads, a search, a library load)...
    constexpr int together = 8;
    QSemaphore running;
    QSemaphore release;
    std::atomic<int> offThisThread{0};
    const Qt::HANDLE caller = QThread::currentThreadId();
    QList<QFuture<void>> jobs;
    for (int i = 0; i < together; ++i)
        jobs.append(KeptThreads::run([&] {
            if (QThread::currentThreadId() != caller)
                ++offThisThread;
            running.release();
            release.acquire();
        }));
    ASSERT_TRUE(running.tryAcquire(together, 5000)) << "the jobs did not run side by side";
    EXPECT_EQ(threadCount(), before);
    release.release(together);
    for (QFuture<void> &job : jobs)
        job.waitForFinished();
    EXPECT_EQ(offThisThread, together);

    // ...and many short ones after them.
    for (int i = 0; i < 50; ++i)
        KeptThreads::run([] {}).waitForFinished();
    EXPECT_EQ(threadCount(), before);
}

TEST(KeptThreadsTest, TheAnswerComesOnTheCallersThreadUnlessItsContextWent)
{
    const auto app = makeApplication();
    const Qt::HANDLE caller = QThread::currentThreadId();
    Qt::HANDLE workedOn = nullptr;
    Qt::HANDLE answeredOn = nullptr;
    QObject context;
    KeptThreads::start([&] { workedOn = QThread::currentThreadId(); }, &context,
                       [&] { answeredOn = QThread::currentThreadId(); });
    ASSERT_TRUE(runEventsUntil([&] { return answeredOn != nullptr; }));
    EXPECT_NE(workedOn, caller);
    EXPECT_EQ(answeredOn, caller);

    // A window closed while its read runs gets no answer, and the work still ends.
    bool answered = false;
    auto gone = std::make_unique<QObject>();
    QSemaphore mayFinish;
    QFuture<void> work =
        KeptThreads::start([&] { mayFinish.acquire(); }, gone.get(), [&] { answered = true; });
    gone.reset();
    mayFinish.release();
    work.waitForFinished();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(answered);
}
