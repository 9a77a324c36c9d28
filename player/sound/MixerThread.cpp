/*
 * Runs each mixer device on a thread of its own. start() makes the thread, records it in a
 * process-wide registry and attaches a finisher to the application, so every thread is stopped and
 * joined when the application ends. post() queues a job, replacing a waiting job of the same slot.
 * call() queues a job and waits on a promise for it to run. run() takes jobs in order until
 * stopped with an empty queue, then closes and destroys the device on the mixer thread. deliver()
 * posts answers under m_receiverMutex, so dropReceiver() waits out any send in progress.
 */
#include "MixerThread.h"

#include "KeptThreads.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <future>
#include <vector>

namespace {

// Every mixer thread started and not joined yet.
class Registry
{
public:
    ~Registry() { finishAll(); }

    void add(std::shared_ptr<MixerThread> thread)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_threads.push_back(std::move(thread));
    }

    void finishAll()
    {
        std::vector<std::shared_ptr<MixerThread>> threads;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // Threads are taken out under the lock but stopped and joined outside it, so a start()
            // elsewhere is not held up while slow threads finish.
            threads.swap(m_threads);
        }
        for (const auto &thread : threads)
            thread->stop();
        threads.clear(); // each destructor joins its thread
    }

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<MixerThread>> m_threads;
};

Registry &registry()
{
    // A function-local static, so it is destroyed after anything made later, including the
    // finisher's run at application end.
    static Registry instance;
    return instance;
}

// Joins the mixer threads when the application ends, before the libraries they call into are
// torn down with the program.
class FinishAtApplicationEnd : public QObject
{
public:
    using QObject::QObject;
    ~FinishAtApplicationEnd() override { MixerThread::finishAll(); }
};

void finishWithTheApplication()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    static const char *const marker = "velmarisMixerThreadsFinisher";
    // A finisher already among the application's children means one is installed; at most one is
    // made per application.
    if (application->findChild<QObject *>(QLatin1String(marker), Qt::FindDirectChildrenOnly))
        return;
    // As a child of the application it is destroyed with the application object, and its
    // destructor runs finishAll() then.
    auto *finisher = new FinishAtApplicationEnd(application);
    finisher->setObjectName(QLatin1String(marker));
}

} // namespace

std::shared_ptr<MixerThread> MixerThread::start(std::unique_ptr<MixerDevice> device)
{
    registry(); // made before any thread, so torn down after the threads are joined
    std::shared_ptr<MixerThread> thread(new MixerThread(std::move(device)));
    registry().add(thread);
    finishWithTheApplication();
    return thread;
}

MixerThread::MixerThread(std::unique_ptr<MixerDevice> device) : m_device(std::move(device))
{
    // m_thread is assigned on the kept thread, not here; join() must wait for m_starting before
    // touching it.
    m_starting = KeptThreads::run([this] { m_thread = std::thread([this] { run(); }); });
}

MixerThread::~MixerThread()
{
    stop();
    join();
}

void MixerThread::join()
{
    // A thread cannot join itself, so from inside a job this returns at once.
    if (isCurrent())
        return;
    m_starting.waitForFinished();
    if (m_thread.joinable())
        m_thread.join();
}

void MixerThread::finishAll()
{
    registry().finishAll();
}

void MixerThread::post(Job job, Slot slot)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // After stop() new posts are dropped silently.
        if (m_stopping)
            return;
        // Example: with [Volume 30, Mute] waiting, posting Volume 50 gives [Volume 50, Mute]; the
        // job is replaced and keeps its place.
        if (slot != Slot::None) {
            for (Queued &queued : m_queue) {
                if (queued.slot == slot) {
                    queued.job = std::move(job);
                    return;
                }
            }
        }
        m_queue.push_back({std::move(job), slot});
    }
    m_wake.notify_one();
}

void MixerThread::call(const Job &job)
{
    if (isCurrent()) {
        job(*m_device);
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    bool queued = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_stopping) {
            // Capturing job by reference holds only because this function waits on finished before
            // returning.
            m_queue.push_back({[&job, done](MixerDevice &device) {
                                   job(device);
                                   done->set_value();
                               },
                               Slot::None});
            queued = true;
        }
    }
    // Once stopping, the job never runs and the caller returns without the device's answer.
    if (!queued)
        return;
    m_wake.notify_one();
    finished.wait();
}

void MixerThread::setReceiver(QObject *receiver)
{
    const std::lock_guard<std::mutex> lock(m_receiverMutex);
    m_receiver = receiver;
}

void MixerThread::dropReceiver(QObject *receiver)
{
    const std::lock_guard<std::mutex> lock(m_receiverMutex);
    if (m_receiver == receiver)
        m_receiver = nullptr;
}

void MixerThread::deliver(std::function<void()> function)
{
    // Posted under the lock: dropReceiver() waits for a post in progress, and an event
    // already posted is dropped with its receiver.
    const std::lock_guard<std::mutex> lock(m_receiverMutex);
    // With no receiver the function is discarded unrun.
    if (m_receiver)
        QMetaObject::invokeMethod(m_receiver, std::move(function), Qt::QueuedConnection);
}

void MixerThread::stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
}

void MixerThread::run()
{
    m_runningOn = std::this_thread::get_id();
    for (;;) {
        Queued next;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // After stop() the loop keeps running until the queue is empty, so jobs queued before
            // it still run.
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                break;
            next = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (m_device)
            next.job(*m_device);
    }
    // Closing here keeps every call to the device on the mixer thread, including the last.
    if (m_device)
        m_device->close();
    m_device.reset();
}
