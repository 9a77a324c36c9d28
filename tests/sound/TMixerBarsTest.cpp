// The mixer's bound bars, its following of outside changes and its opening off the window
// thread, on a scripted card.
#include "FakeMixerDevice.h"
#include "sound/TMixer.h"

#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The writes a device took, recorded from the mixer's thread and read from the test's.
class WriteLog
{
public:
    // Appends under the mutex, because the device's write hook runs on the mixer's thread while
    // the test calls count and all from its own thread.
    void add(const FakeMixerDevice::Write &write)
    {
        const QMutexLocker locker(&m_mutex);
        m_writes.append(write);
    }
    int count()
    {
        const QMutexLocker locker(&m_mutex);
        return int(m_writes.size());
    }
    // Returns a copy taken under the lock, so the test can look at it while later writes are still
    // being appended.
    QList<FakeMixerDevice::Write> all()
    {
        const QMutexLocker locker(&m_mutex);
        return m_writes;
    }

private:
    // Guards m_writes for every member, since the list is shared between the two threads.
    QMutex m_mutex;
    QList<FakeMixerDevice::Write> m_writes;
};

} // namespace

class TMixerBarsTest : public QObject
{
    Q_OBJECT

private:
    // Holds a TMixer on a fresh typical card with the speaker line selected; the mixer owns the
    // device, and fake stays a raw view of it for setting levels and inspecting writes.
    struct Mixer
    {
        // Declared before mixer so it is initialised first; mixer takes ownership of this same
        // pointer, so fake stays valid exactly as long as the struct.
        FakeMixerDevice *fake = FakeMixerDevice::typicalCard();
        TMixer mixer{std::unique_ptr<MixerDevice>(fake)};
        Mixer() { mixer.SetXDevice(cdSpeaker); }
        // The first destination's line is the one the speaker selection reads and writes; the
        // tests change its levels directly, as if from outside.
        FakeMixerDevice::FakeLine &speakers() { return fake->destinations[0].line; }
    };

private slots:
    void barsShowTheCache_data()
    {
        QTest::addColumn<quint32>("left");
        QTest::addColumn<quint32>("right");
        QTest::addColumn<int>("volume");  // bar 0..1000
        QTest::addColumn<int>("balance"); // bar -500..500
        // Volume follows the louder channel and balance the ratio: 40000/65535 of 1000 gives 610,
        // and 10000 against 40000 is a quarter, so (0.25 − 1) × 500 = −375 on the left.
        QTest::newRow("equal") << 40000u << 40000u << 610 << 0;
        QTest::newRow("left louder") << 40000u << 10000u << 610 << -375;
        QTest::newRow("right louder") << 10000u << 40000u << 610 << 375;
        QTest::newRow("left only") << 65535u << 0u << 1000 << -500;
        QTest::newRow("right only") << 0u << 65535u << 1000 << 500;
        QTest::newRow("silent") << 0u << 0u << 0 << 0;
    }
    void barsShowTheCache()
    {
        QFETCH(quint32, left);
        QFETCH(quint32, right);
        QFETCH(int, volume);
        QFETCH(int, balance);
        Mixer m;
        m.speakers().volume = {left, right};
        // Switching away and back makes the mixer read the levels set just above; selecting the
        // line already chosen does not read the device again.
        m.mixer.SetXDevice(cdWave);
        m.mixer.SetXDevice(cdSpeaker);
        QSlider volumeBar(Qt::Vertical), balanceBar(Qt::Horizontal);
        volumeBar.setRange(0, 1000);
        balanceBar.setRange(-500, 500);
        // Binding a bar sets it from the cached levels, and the test checks that this writes
        // nothing.
        m.mixer.SetTrackBar(0, &volumeBar);
        m.mixer.SetTrackBar(1, &balanceBar);
        QCOMPARE(volumeBar.value(), volume);
        QCOMPARE(balanceBar.value(), balance);
        QVERIFY2(m.fake->writes.isEmpty(), "showing the cache must not write it back");
    }

    void volumeBarKeepsTheBalance_data()
    {
        QTest::addColumn<quint32>("left");
        QTest::addColumn<quint32>("right");
        QTest::addColumn<int>("position");
        QTest::addColumn<QVector<quint32>>("written");
        // Position 500 puts the louder channel at half of 65535, which is 32767; the quieter one
        // keeps its quarter ratio and becomes 8191. Two silent channels both take the plain level.
        QTest::newRow("left louder") << 40000u << 10000u << 500 << QVector<quint32>{32767, 8191};
        QTest::newRow("right louder") << 10000u << 40000u << 500 << QVector<quint32>{8191, 32767};
        QTest::newRow("both silent") << 0u << 0u << 500 << QVector<quint32>{32767, 32767};
        QTest::newRow("to zero") << 40000u << 30000u << 0 << QVector<quint32>{0, 0};
    }
    void volumeBarKeepsTheBalance()
    {
        QFETCH(quint32, left);
        QFETCH(quint32, right);
        QFETCH(int, position);
        QFETCH(QVector<quint32>, written);
        Mixer m;
        m.speakers().volume = {left, right};
        m.mixer.SetXDevice(cdWave);
        m.mixer.SetXDevice(cdSpeaker);
        QSlider bar;
        bar.setRange(0, 1000);
        m.mixer.SetTrackBar(0, &bar);
        bar.setValue(position);
        // A single bar move gives exactly one device write, and the cache then holds the written
        // values.
        QCOMPARE(m.fake->writes.size(), 1);
        QCOMPARE(m.fake->writes[0].values, written);
        QCOMPARE(quint32(m.mixer.GetLeftValue()), written[0]);
        QCOMPARE(quint32(m.mixer.GetRightValue()), written[1]);
    }

    void balanceBarMovesTheQuieterChannel_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QVector<quint32>>("written");
        QTest::newRow("centre") << 0 << QVector<quint32>{40000, 40000};
        // With speakers at 40000 / 30000 the louder channel stays at 40000; −250 is half way left,
        // so the right channel becomes half of 40000, which is 20000.
        QTest::newRow("half left") << -250 << QVector<quint32>{40000, 20000};
        QTest::newRow("full left") << -500 << QVector<quint32>{40000, 0};
        QTest::newRow("full right") << 500 << QVector<quint32>{0, 40000};
    }
    void balanceBarMovesTheQuieterChannel()
    {
        QFETCH(int, position);
        QFETCH(QVector<quint32>, written);
        Mixer m; // speakers at 40000 / 30000
        QSlider bar;
        bar.setRange(-500, 500);
        m.mixer.SetTrackBar(1, &bar);
        // The bound bar starts from the cache: (30000 − 40000) / 40000 × 500 = −125.
        QCOMPARE(bar.value(), -125);
        bar.setValue(position);
        QCOMPARE(m.fake->writes.size(), 1);
        QCOMPARE(m.fake->writes[0].values, written);
    }

    void rebindingReleasesTheOldBar()
    {
        Mixer m;
        QSlider first, second;
        first.setRange(0, 1000);
        second.setRange(0, 1000);
        m.mixer.SetTrackBar(0, &first);
        m.mixer.SetTrackBar(0, &second);
        // Once the second bar is bound, the first bar is no longer connected, so moving it writes
        // nothing.
        first.setValue(10);
        QVERIFY(m.fake->writes.isEmpty());
        second.setValue(10);
        QCOMPARE(m.fake->writes.size(), 1);
    }

    void followsChangesMadeOutside()
    {
        Mixer m;
        QSlider bar;
        bar.setRange(0, 1000);
        m.mixer.SetTrackBar(0, &bar);
        QSignalSpy spy(&m.mixer, &TMixer::changedOutside);

        // DeviceChanged compares the device with the cache and signals only when they differ.
        m.mixer.DeviceChanged();
        QCOMPARE(spy.count(), 0); // nothing changed

        m.speakers().volume = {65535, 65535};
        m.speakers().mute = 1;
        // Raises the level and mutes the line on the card behind the mixer's back; the event
        // updates the bar and the mute, and must not write them back.
        m.mixer.DeviceChanged();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(bar.value(), 1000);
        QVERIFY(m.mixer.GetXMute());
        QVERIFY2(m.fake->writes.isEmpty(), "following a change must not write it back");

        // Our own write comes back as a device event: not a change from outside.
        bar.setValue(500);
        // The level the mixer just wrote already matches its cache, so the device event it causes
        // is not reported.
        m.mixer.DeviceChanged();
        QCOMPARE(spy.count(), 1);
    }

    void aDeviceWithoutSignalsIsAskedEverySecond()
    {
        Mixer m;
        QSignalSpy spy(&m.mixer, &TMixer::changedOutside);
        m.speakers().volume = {100, 100};
        // Nothing calls DeviceChanged here, so the signal can only come from the mixer reading the
        // device on its own.
        QVERIFY(spy.wait(3000));
        QCOMPARE(m.mixer.GetLeftValue(), 100);
    }

    void deviceLevelCalls()
    {
        Mixer m;
        QCOMPARE(m.mixer.GetNumDevs(), 3);
        // With canOpen false, further below, the id is the unknown value and device calls fail.
        QCOMPARE(m.mixer.GetID(), 2u);
        MixerDevice::Caps caps;
        QVERIFY(m.mixer.GetDevCaps(&caps));
        QCOMPARE(caps.destinations, 2);

        auto *card = FakeMixerDevice::typicalCard();
        card->canOpen = false;
        TMixer closed{std::unique_ptr<MixerDevice>(card)};
        QCOMPARE(closed.GetID(), TMixer::UnknownId);
        QVERIFY(!closed.GetDevCaps(&caps));
        QVERIFY(!closed.Open());
    }

    void opensOffTheWindowThread()
    {
        auto *card = FakeMixerDevice::typicalCard();
        auto gate = std::make_shared<QSemaphore>(0);
        std::atomic<bool> onWindowThread{true};
        QThread *windowThread = QThread::currentThread();
        // The open hook notes which thread runs it and blocks until the test releases the gate.
        // The gate is shared, so the hook can still use it if it runs late.
        card->onOpen = [&, gate] {
            onWindowThread = QThread::currentThread() == windowThread;
            gate->acquire(); // a sound server that takes its time
        };
        QObject context;
        std::unique_ptr<TMixer> mixer;
        TMixer::OpenInBackground(std::unique_ptr<MixerDevice>(card), &context,
                                 [&](std::unique_ptr<TMixer> ready) { mixer = std::move(ready); });
        // The event loop keeps running while the open waits.
        QTest::qWait(50);
        // No mixer is delivered while the open is held at the gate.
        QVERIFY(!mixer);
        gate->release();
        QTRY_VERIFY_WITH_TIMEOUT(mixer != nullptr, 5000);
        // The open ran off the window thread, yet the delivered TMixer belongs to the window
        // thread, as checked at the end.
        QVERIFY(!onWindowThread);
        QCOMPARE(card->opens, 1);
        mixer->SetXDevice(cdSpeaker);
        // Read on the mixer's thread: the cache follows when the answer is back.
        QTRY_COMPARE_WITH_TIMEOUT(mixer->GetLeftValue(), 40000, 5000);
        QCOMPARE(mixer->thread(), windowThread);
    }

    // A sound server that takes seconds to answer each write: mute, volume and a dragged bar
    // return at once, the last level reaches the device after the one it was busy with (the
    // levels between are dropped), and a line switch meanwhile reads the new line.
    void aSlowDeviceNeverHoldsUpTheWindowThread()
    {
        auto *card = FakeMixerDevice::typicalCard();
        auto gate = std::make_shared<QSemaphore>(0);
        auto log = std::make_shared<WriteLog>();
        // Every write is logged and then blocks the mixer's thread until a gate permit arrives,
        // which stands for a slow server.
        card->onWrite = [gate, log](const FakeMixerDevice::Write &write) {
            log->add(write);
            gate->acquire();
        };
        QObject context;
        std::unique_ptr<TMixer> mixer;
        // Passing the line here makes the open also read its levels, so they are cached on
        // delivery.
        TMixer::OpenInBackground(
            std::unique_ptr<MixerDevice>(card), &context,
            [&](std::unique_ptr<TMixer> ready) { mixer = std::move(ready); }, cdSpeaker);
        QTRY_VERIFY_WITH_TIMEOUT(mixer != nullptr, 5000);
        QCOMPARE(mixer->GetLeftValue(), 40000); // read with the open
        QSlider bar(Qt::Horizontal);
        bar.setRange(0, 100);
        mixer->SetTrackBar(0, &bar);

        QElapsedTimer clock;
        clock.start();
        mixer->SetXMute(true);
        // Fifty bar moves are made while the first write is still blocked.
        for (int level = 1; level <= 50; ++level)
            bar.setValue(level);
        mixer->SetLeftValue(30000);
        mixer->SetRightValue(30000);
        // The mute, the fifty moves and both setters together must return within 100 ms, and the
        // cache holds the last values at once.
        QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(mixer->GetLeftValue(), 30000);
        QVERIFY(mixer->GetXMute());

        // Each write the device takes is let through in turn.
        QTRY_VERIFY_WITH_TIMEOUT(log->count() == 1, 5000);
        // Ten permits are more than the remaining writes can use, so nothing after the first write
        // blocks.
        gate->release(10);
        QTRY_VERIFY_WITH_TIMEOUT(log->count() == 2, 5000);
        QTest::qWait(100);
        const QList<FakeMixerDevice::Write> writes = log->all();
        // Only the held mute write and one final volume write reach the device: the bar levels and
        // the separate left write were folded into the last level.
        QCOMPARE(writes.size(), 2);
        QCOMPARE(writes[0].control, MixerDevice::Control::Mute);
        QCOMPARE(writes[1].control, MixerDevice::Control::Volume);
        QCOMPARE(writes[1].values, (QVector<quint32>{30000, 30000}));
        // The device's own follow-up reads keep what was written.
        QTest::qWait(1200);
        QCOMPARE(mixer->GetLeftValue(), 30000);
        mixer.reset();
        // Waits for the mixer's thread, so the device is gone before the next test.
        MixerThread::finishAll();
    }

    // The mixer's thread outlives its TMixer only to finish the writes sent to it: a TMixer
    // that goes returns at once, and the application's end waits for the thread, which
    // closes and destroys the device before it ends, so the program never ends inside it.
    void theMixerThreadEndsBeforeTheProgram()
    {
        auto *card = FakeMixerDevice::typicalCard();
        auto gate = std::make_shared<QSemaphore>(0);
        auto log = std::make_shared<WriteLog>();
        std::atomic<bool> destroyed{false};
        std::atomic<bool> closedFirst{false};
        card->onWrite = [gate, log](const FakeMixerDevice::Write &write) {
            log->add(write);
            gate->acquire();
        };
        // Notes whether the device had been closed before it was destroyed.
        card->onDestroyed = [&destroyed, &closedFirst, card] {
            closedFirst = !card->opened;
            destroyed = true;
        };
        QObject context;
        std::unique_ptr<TMixer> mixer;
        TMixer::OpenInBackground(std::unique_ptr<MixerDevice>(card), &context,
                                 [&](std::unique_ptr<TMixer> ready) { mixer = std::move(ready); });
        QTRY_VERIFY_WITH_TIMEOUT(mixer != nullptr, 5000);
        mixer->SetXMute(false);
        mixer->SetLeftValue(12345);
        // The first write is now held at the gate, with the volume write queued behind it.
        QTRY_VERIFY_WITH_TIMEOUT(log->count() == 1, 5000);

        QElapsedTimer clock;
        clock.start();
        mixer.reset();
        // Dropping the TMixer must not wait for the blocked write, and the device stays alive on
        // its thread.
        QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!destroyed);

        // finishAll blocks the test thread, so the permits come from another thread after 300 ms.
        std::thread server([gate] {
            QThread::msleep(300);
            gate->release(10);
        });
        // Returns only after the queued writes are done and the device is closed and destroyed.
        MixerThread::finishAll();
        server.join();
        QVERIFY(destroyed);
        QVERIFY(closedFirst);
        QCOMPARE(log->count(), 2); // the volume sent before the end still reached the device
        QCOMPARE(log->all().last().values.first(), 12345u);
    }

    // An asker that goes while the device is still opening: nothing is delivered, and the
    // thread still ends with the application.
    void anOpenOutlivingItsAskerEndsWithTheApplication()
    {
        auto *card = FakeMixerDevice::typicalCard();
        auto gate = std::make_shared<QSemaphore>(0);
        std::atomic<bool> destroyed{false};
        card->onOpen = [gate] { gate->acquire(); };
        card->onDestroyed = [&destroyed] { destroyed = true; };
        bool delivered = false;
        auto context = std::make_unique<QObject>();
        TMixer::OpenInBackground(std::unique_ptr<MixerDevice>(card), context.get(),
                                 [&](std::unique_ptr<TMixer>) { delivered = true; });
        // The asker goes while the open is still blocked, before anything can be delivered.
        context.reset();
        gate->release();
        MixerThread::finishAll();
        QVERIFY(destroyed);
        // Lets any delivery that was queued run; none may arrive for a destroyed context.
        QTest::qWait(50);
        QVERIFY(!delivered);
    }

    void aFailedOpenIsNotRetriedOnTheWindowThread()
    {
        auto *card = FakeMixerDevice::typicalCard();
        card->canOpen = false;
        QObject context;
        std::unique_ptr<TMixer> mixer;
        TMixer::OpenInBackground(std::unique_ptr<MixerDevice>(card), &context,
                                 [&](std::unique_ptr<TMixer> ready) { mixer = std::move(ready); });
        // A failed open still delivers a TMixer, whose cache reads zero.
        QTRY_VERIFY_WITH_TIMEOUT(mixer != nullptr, 5000);
        // The device is opened only once, on the background thread.
        QCOMPARE(card->opens, 1);
        QCOMPARE(mixer->GetLeftValue(), 0);
    }

    void nothingArrivesWhenTheAskerIsGone()
    {
        auto *card = FakeMixerDevice::typicalCard();
        auto gate = std::make_shared<QSemaphore>(0);
        card->onOpen = [gate] { gate->acquire(); };
        bool delivered = false;
        auto context = std::make_unique<QObject>();
        TMixer::OpenInBackground(std::unique_ptr<MixerDevice>(card), context.get(),
                                 [&](std::unique_ptr<TMixer>) { delivered = true; });
        // Same as the case above, but without finishAll: the delivery is dropped even while the
        // thread may still be running.
        context.reset();
        gate->release();
        QTest::qWait(200);
        QVERIFY(!delivered);
    }
};

QTEST_MAIN(TMixerBarsTest)
#include "TMixerBarsTest.moc"
