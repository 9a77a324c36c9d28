// The mixer's thread at the program's end: the application's end waits for it to finish the
// writes sent to it and to close and destroy the device, so the program never ends while the
// thread is inside the sound library.
#include "sound/TMixer.h"
#include "FakeMixerDevice.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

TEST(MixerThreadEnd, ApplicationEndWaitsForTheMixersThread)
{
    static int argc = 1;
    static char name[] = "MixerThreadEndTest";
    static char *argv[] = {name, nullptr};
    auto application = std::make_unique<QCoreApplication>(argc, argv);

    auto *card = FakeMixerDevice::typicalCard();
    auto gate = std::make_shared<QSemaphore>(0);
    auto writes = std::make_shared<std::atomic<int>>(0);
    auto destroyed = std::make_shared<std::atomic<bool>>(false);
    card->onWrite = [gate, writes](const FakeMixerDevice::Write &) {
        ++*writes;
        gate->acquire(); // a sound server that takes its time to answer
    };
    card->onDestroyed = [destroyed] { *destroyed = true; };
    {
        QObject context;
        std::unique_ptr<TMixer> mixer;
        TMixer::OpenInBackground(std::unique_ptr<MixerDevice>(card), &context,
                                 [&](std::unique_ptr<TMixer> ready) { mixer = std::move(ready); });
        const QDeadlineTimer deadline(5000);
        while (!mixer && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(mixer);
        mixer->SetXMute(false); // the wave line starts muted: this write reaches the device
        mixer->SetLeftValue(1000);
        while (*writes == 0 && !deadline.hasExpired())
            QThread::msleep(5);
        ASSERT_EQ(*writes, 1);
    }
    EXPECT_FALSE(*destroyed) << "the device is still busy with the first write";

    std::thread server([gate] {
        QThread::msleep(300);
        gate->release(10);
    });
    application.reset();
    server.join();
    EXPECT_TRUE(*destroyed);
    EXPECT_EQ(*writes, 2) << "the volume sent before the end reached the device";
}
