#include "EngineWorker.h"

#include <QObject>
#include <QThreadPool>

namespace EngineWorker {

namespace {

// Threads of their own, kept once made: starting a thread waits while another thread loads a
// library (the engine's, the graphics driver), and those loads run while media open. Never
// freed, so that leaving the player does not wait for a read stuck on a dead network share.
QThreadPool &pool()
{
    static QThreadPool *threads = [] {
        auto *made = new QThreadPool;
        made->setExpiryTimeout(-1);
        // Room for a few reads stuck on slow media beside the work that must go on.
        made->setMaxThreadCount(8);
        return made;
    }();
    return *threads;
}

} // namespace

void start(std::function<void()> work, QObject *context, std::function<void()> then)
{
    // Lives on this thread; its deletion, asked for once the work is done, is the signal to go
    // on, delivered here and not at all once context is destroyed.
    auto *done = new QObject;
    QObject::connect(done, &QObject::destroyed, context, [then = std::move(then)] { then(); });
    pool().start([work = std::move(work), done] {
        work();
        done->deleteLater();
    });
}

} // namespace EngineWorker
