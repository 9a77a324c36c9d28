#include "OffThread.h"

#include <QPointer>
#include <QThread>

namespace OffThread {

QThread *start(const std::function<void()> &work, QObject *context,
               const std::function<void()> &then)
{
    QThread *thread = QThread::create(work);
    QPointer<QObject> guard(context);
    QObject::connect(thread, &QThread::finished, context, [thread, then, guard] {
        thread->wait();
        if (guard)
            then();
    });
    // The thread frees itself whether or not context still exists.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

} // namespace OffThread
