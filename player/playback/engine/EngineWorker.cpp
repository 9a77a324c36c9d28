#include "EngineWorker.h"

#include <QThread>

namespace EngineWorker {

void start(std::function<void()> work, QObject *context, std::function<void()> then)
{
    QThread *thread = QThread::create(std::move(work));
    // Delivered to context's thread, and not at all once context is destroyed.
    QObject::connect(thread, &QThread::finished, context, std::move(then));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

} // namespace EngineWorker
