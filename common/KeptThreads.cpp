#include "KeptThreads.h"

#include <QObject>
#include <QPromise>
#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace KeptThreads {

namespace {

// Enough for a few reads stuck on slow media (a disc spinning up, a dead network share) beside
// the work that must go on; more work waits its turn rather than starting a thread.
constexpr int threadCount = 10;

// Never freed, so that leaving the player does not wait for a read stuck on a dead share.
QThreadPool &pool()
{
    static QThreadPool *threads = [] {
        auto *made = new QThreadPool;
        made->setExpiryTimeout(-1);
        made->setMaxThreadCount(threadCount);
        // Each of these holds its thread until all have one, so the pool starts them all now.
        auto started = std::make_shared<QSemaphore>();
        for (int i = 0; i < threadCount; ++i)
            made->start([started] {
                started->release();
                started->acquire(threadCount);
                started->release(threadCount);
            });
        return made;
    }();
    return *threads;
}

} // namespace

QFuture<void> run(std::function<void()> work)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> finished = promise->future();
    pool().start([work = std::move(work), promise] {
        work();
        promise->finish();
    });
    return finished;
}

QFuture<void> start(std::function<void()> work, QObject *context, std::function<void()> then)
{
    // Lives on this thread; its deletion, queued here once the work is done, is the signal to
    // go on, delivered not at all once context is destroyed.
    auto *done = new QObject;
    QObject::connect(done, &QObject::destroyed, context, [then = std::move(then)] { then(); });
    return run([work = std::move(work), done] {
        work();
        QMetaObject::invokeMethod(
            done, [done] { delete done; }, Qt::QueuedConnection);
    });
}

} // namespace KeptThreads
