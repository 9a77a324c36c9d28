#pragma once

#include "MixerDevice.h"

#include <QFuture>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The thread that owns a mixer device and makes every call to it, one at a time in the order
// asked: a sound server slow to answer then holds up this thread, never the window's.
//
// Answers go back to a receiver on the window thread; a receiver that is gone gets nothing.
// The thread ends when stopped and its queue has run, closing and destroying the device on
// itself; every mixer thread is joined when the application ends (or at the latest when the
// program does), so the process never ends while one of them is inside the sound library.
class MixerThread
{
public:
    using Job = std::function<void(MixerDevice &device)>;
    // Jobs of a slot replace one of the same slot still waiting, keeping its place in the
    // queue: a bar dragged over a slow device sends its last level, not every level between.
    enum class Slot { None, Volume, Mute, Refresh };

    static std::shared_ptr<MixerThread> start(std::unique_ptr<MixerDevice> device);
    ~MixerThread();

    void post(Job job, Slot slot = Slot::None);
    // Runs the job and waits for it: for the calls that must answer with the device's reply.
    void call(const Job &job);

    // Where deliver() sends. Dropping it (when it is still the one) drops every answer from
    // then on, waiting for one being sent: call it before the receiver goes.
    void setReceiver(QObject *receiver);
    void dropReceiver(QObject *receiver);
    // Runs function on the receiver's thread, if there still is a receiver.
    void deliver(std::function<void()> function);

    // No jobs are taken after those queued; the device is closed and destroyed after them.
    void stop();
    bool isCurrent() const { return std::this_thread::get_id() == m_runningOn.load(); }

    // Stops and joins every mixer thread. Runs by itself when the application ends; public for
    // tests.
    static void finishAll();

private:
    explicit MixerThread(std::unique_ptr<MixerDevice> device);
    void run();
    void join();

    struct Queued
    {
        Job job;
        Slot slot;
    };

    std::unique_ptr<MixerDevice> m_device;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Queued> m_queue;
    bool m_stopping = false;
    std::mutex m_receiverMutex;
    QObject *m_receiver = nullptr;
    // Made on a kept thread, which m_starting stands for: starting a thread can wait for a
    // library another thread is loading, and the window thread must not wait.
    QFuture<void> m_starting;
    std::thread m_thread;
    std::atomic<std::thread::id> m_runningOn;
};
