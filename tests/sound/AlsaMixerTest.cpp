// The mixer against a real ALSA mixer: a private PulseAudio daemon with a null sink, reached
// through ALSA's pulse plugin, offers "Master" and "Capture" like a sound card would.
#include "sound/AlsaMixerDevice.h"
#include "sound/TMixer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The mixer watches its device with socket notifiers, and one test binds a slider: both
// need an application object.
QApplication &application()
{
    // argc and argv are static because QApplication keeps references to them for its whole life;
    // the single application is made on the first call and lives to the end of the process.
    static int argc = 1;
    static char name[] = "AlsaMixerTest";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Each test gets its own daemon in a fresh temporary folder and is skipped, not failed, when
// pulseaudio is missing or does not come up.
class AlsaMixerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        application();
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty())
            GTEST_SKIP() << "pulseaudio is not installed: no sound server to test against";
        ASSERT_TRUE(m_dir.isValid());
        const QString socket = m_dir.filePath(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Runtime files and home point into the temporary folder, so the daemon keeps its state
        // there.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.filePath(QStringLiteral("pulse")));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        m_daemon.setProcessEnvironment(env);
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        // -n skips the default startup script, so only the two -L modules load: the null sink and
        // a native socket at the chosen path; --exit-idle-time=-1 keeps the daemon up while no
        // client is connected.
        m_daemon.start(program,
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                        QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                        QStringLiteral("--disable-shm=yes"), QStringLiteral("-L"),
                        QStringLiteral("module-null-sink"), QStringLiteral("-L"),
                        QStringLiteral("module-native-protocol-unix socket=") + socket});
        if (!m_daemon.waitForStarted(3000))
            GTEST_SKIP() << "pulseaudio did not start: " << m_daemon.errorString().toStdString();
        const QDeadlineTimer deadline(5000);
        // Polls every 10 ms for up to five seconds, stopping early if the daemon exits.
        while (!QFileInfo::exists(socket) && !deadline.hasExpired() &&
               m_daemon.state() == QProcess::Running)
            QThread::msleep(10);
        if (!QFileInfo::exists(socket)) {
            const QByteArray output = m_daemon.readAll();
            GTEST_SKIP() << "pulseaudio did not open its socket: " << output.toStdString();
        }
        // Set in the test process's own environment, so the pulse plugin opened by every mixer
        // below reaches this daemon.
        setenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit().constData(), 1);
    }

    void TearDown() override
    {
        // Cleared so a later test does not reach a daemon that has been killed.
        unsetenv("PULSE_SERVER");
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished(3000);
        }
    }

    // Declared before the daemon, so it is destroyed after it.
    QTemporaryDir m_dir;
    QProcess m_daemon;
};

// The null sink shows as two destinations: stereo speakers with volume and mute, then a wave-in
// line for recording.
TEST_F(AlsaMixerTest, OffersSpeakersAndRecordingDestinations)
{
    AlsaMixerDevice device;
    ASSERT_TRUE(device.open());
    ASSERT_EQ(device.destinationCount(), 2);
    MixerDevice::Line line;
    ASSERT_TRUE(device.destination(0, &line));
    EXPECT_EQ(line.componentType, quint32(MixerDevice::DstSpeakers));
    EXPECT_EQ(line.channels, 2);
    EXPECT_TRUE(device.hasControl(line, MixerDevice::Control::Volume));
    EXPECT_TRUE(device.hasControl(line, MixerDevice::Control::Mute));
    ASSERT_TRUE(device.destination(1, &line));
    EXPECT_EQ(line.componentType, quint32(MixerDevice::DstWaveIn));
}

TEST_F(AlsaMixerTest, VolumeAndMuteReachTheMixerAndComeBack)
{
    {
        // Values are checked through a fresh mixer each time, so they must have reached the server
        // rather than a cache.
        TMixer mixer(std::make_unique<AlsaMixerDevice>());
        // The null sink has no wave line: the first load fails and leaves the cache at 0.
        EXPECT_EQ(mixer.GetLeftValue(), 0);
        mixer.SetXDevice(cdSpeaker);
        mixer.SetLeftValue(30000);
        mixer.SetRightValue(12000);
        mixer.SetXMute(true);
    }
    TMixer fresh(std::make_unique<AlsaMixerDevice>());
    fresh.SetXDevice(cdSpeaker);
    // A tolerance of 2 allows rounding between the 0 to 65535 scale and the server's volume steps.
    EXPECT_NEAR(fresh.GetLeftValue(), 30000, 2);
    EXPECT_NEAR(fresh.GetRightValue(), 12000, 2);
    EXPECT_TRUE(fresh.GetXMute());

    fresh.SetXMute(false);
    fresh.SetLeftValue(65535);
    fresh.SetRightValue(65535);
    TMixer again(std::make_unique<AlsaMixerDevice>());
    again.SetXDevice(cdSpeaker);
    EXPECT_EQ(again.GetLeftValue(), 65535);
    EXPECT_EQ(again.GetRightValue(), 65535);
    EXPECT_FALSE(again.GetXMute());
}

TEST_F(AlsaMixerTest, LinesTheCardLacksFail)
{
    // cdCD names a line the null sink lacks, so setting its volume and reading its mute both
    // return false.
    TMixer mixer(std::make_unique<AlsaMixerDevice>());
    mixer.SetXDevice(cdCD);
    EXPECT_FALSE(mixer.SetDeviceVolume());
    EXPECT_FALSE(mixer.GetDeviceMute());
}

// Runs the event loop until done() or five seconds have passed.
template <typename Done> bool waitFor(Done done, int milliseconds = 5000)
{
    // Processes events while waiting, so socket notifiers and queued callbacks can run; the result
    // is done() after the last pass.
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

TEST_F(AlsaMixerTest, DeviceLevelCallsNameTheSoundServer)
{
    TMixer mixer(std::make_unique<AlsaMixerDevice>());
    EXPECT_GE(mixer.GetNumDevs(), 1);
    EXPECT_EQ(mixer.GetID(), 0u) << "the desktop's own mixer comes first";
    MixerDevice::Caps caps;
    ASSERT_TRUE(mixer.GetDevCaps(&caps));
    // The caps must report the same two destinations the device shows.
    EXPECT_EQ(caps.destinations, 2);
    EXPECT_FALSE(caps.name.isEmpty());
}

TEST_F(AlsaMixerTest, BarFollowsAnotherProgramMovingMaster)
{
    const QString amixer = QStandardPaths::findExecutable(QStringLiteral("amixer"));
    if (amixer.isEmpty())
        GTEST_SKIP() << "amixer (alsa-utils) is not installed: no other mixer program to use";
    std::unique_ptr<TMixer> mixer;
    QObject context;
    // The mixer arrives through the callback, so the test runs the event loop until it is set.
    TMixer::OpenInBackground(std::make_unique<AlsaMixerDevice>(), &context,
                             [&](std::unique_ptr<TMixer> ready) { mixer = std::move(ready); });
    ASSERT_TRUE(waitFor([&] { return mixer != nullptr; }));
    mixer->SetXDevice(cdSpeaker);
    QSlider bar(Qt::Vertical);
    // With a range of 0 to 1000, amixer's 30% should put the bar at 300 and the left value at 30%
    // of 65535, 19660.5, within 2 of 19661.
    bar.setRange(0, 1000);
    mixer->SetTrackBar(0, &bar);
    int outside = 0;
    // Counts changes the mixer reports as made outside it.
    QObject::connect(mixer.get(), &TMixer::changedOutside, [&] { ++outside; });

    auto runAmixer = [&](const QStringList &arguments) {
        QProcess process;
        process.start(amixer, QStringList{QStringLiteral("-q"), QStringLiteral("-D"),
                                          QStringLiteral("pulse")} +
                                  arguments);
        // Succeeds only when amixer exits within five seconds with code 0.
        return process.waitForFinished(5000) && process.exitCode() == 0;
    };
    ASSERT_TRUE(runAmixer({QStringLiteral("sset"), QStringLiteral("Master"), QStringLiteral("30%")}));
    EXPECT_TRUE(waitFor([&] { return bar.value() == 300; })) << "bar stands at " << bar.value();
    EXPECT_NEAR(mixer->GetLeftValue(), 19661, 2);
    EXPECT_GE(outside, 1);

    ASSERT_TRUE(runAmixer({QStringLiteral("sset"), QStringLiteral("Master"), QStringLiteral("mute")}));
    EXPECT_TRUE(waitFor([&] { return mixer->GetXMute(); }));

    // Our own bar's move reaches the server and is not taken for an outside change.
    const int before = outside;
    // 800 of 1000 maps to 800 * 65535 / 1000 = 52428 in integer math, read back through a new
    // mixer.
    bar.setValue(800);
    TMixer fresh(std::make_unique<AlsaMixerDevice>());
    fresh.SetXDevice(cdSpeaker);
    EXPECT_NEAR(fresh.GetLeftValue(), 800 * 65535 / 1000, 2);
    waitFor([] { return false; }, 300); // lets the server's echo of our write arrive
    EXPECT_EQ(outside, before);
    EXPECT_EQ(bar.value(), 800);
}

TEST(AlsaMixerDevice, UnknownCardFailsToOpen)
{
    // A card index the test expects to be absent; a device that fails to open reports -1
    // destinations.
    AlsaMixerDevice device(QByteArrayLiteral("hw:97"));
    EXPECT_FALSE(device.open());
    EXPECT_EQ(device.destinationCount(), -1);
}

} // namespace
