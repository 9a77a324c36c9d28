#include "IniFile.h"
#include "TempFolder.h"
#include "TestApplication.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

// This test's hold of the settings file's write lock, as another program would hold it.
class HeldLock
{
public:
    explicit HeldLock(const QString &lockPath)
        : m_fd(::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0;
    }
    ~HeldLock() { release(); }
    bool held() const { return m_held; }
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    bool m_held = false;
};

bool runEventsUntil(const std::function<bool()> &done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ::usleep(5000);
    }
    return done();
}

} // namespace

// Writes asked while another program holds the lock: the caller goes on at once, reads see
// the latest value asked at once, and the writes land in the order asked once the lock is
// let go, each reported where it was asked for.
TEST(IniFileBackground, WritesLandInOrderAndReadsSeeThemAtOnce)
{
    const auto application = makeApplication();
    TempFolder folder;
    folder.write("plyset.ini", "[s]\r\na=old\r\n");
    HeldLock other(folder.file(".plyset.ini.lock"));
    ASSERT_TRUE(other.held());

    const IniFile ini(folder.file("plyset.ini"));
    QObject context;
    QStringList outcomes;
    const auto record = [&outcomes](const char *name) {
        return [&outcomes, name](bool written, const QString &error) {
            outcomes << QStringLiteral("%1 %2%3").arg(QLatin1String(name)).arg(written).arg(error);
        };
    };
    ini.writeInBackground({{"s", "a", "1"}}, &context, record("first"));
    ini.writeInBackground({{"S", "A", "2"}, {"s", "b", "3\r\nstray"}}, &context, record("second"));
    EXPECT_EQ(ini.readString("s", "a", "default"), QStringLiteral("2"));
    EXPECT_EQ(ini.readString("s", "b", "default"), QStringLiteral("3")) << "ends at its line break";
    EXPECT_EQ(folder.read("plyset.ini"), QByteArray("[s]\r\na=old\r\n")) << "written under the lock";

    other.release();
    ASSERT_TRUE(runEventsUntil([&] { return outcomes.size() == 2; }, 10000));
    EXPECT_EQ(outcomes, (QStringList{"first 1", "second 1"}));
    // A replaced line takes the key as the write spells it.
    EXPECT_EQ(folder.read("plyset.ini"), QByteArray("[s]\r\nA=2\r\nb=3\r\nstray\r\n"));
}

// A write that fails is reported, and reads fall back to the file; a write whose caller is
// gone by then still lands, and tells nobody.
TEST(IniFileBackground, FailureIsReportedAndGoneCallersAreNotCalled)
{
    const auto application = makeApplication();
    TempFolder folder;
    folder.write("plyset.ini", "[s]\r\na=old\r\n");
    IniFile::setLockWaitForTesting(100);
    HeldLock other(folder.file(".plyset.ini.lock"));
    ASSERT_TRUE(other.held());
    const IniFile ini(folder.file("plyset.ini"));
    QObject context;
    QString failure;
    bool told = false;
    ini.writeInBackground({{"s", "a", "new"}}, &context, [&](bool written, const QString &error) {
        told = true;
        failure = written ? QString() : error;
    });
    EXPECT_TRUE(runEventsUntil([&] { return told; }, 10000));
    IniFile::setLockWaitForTesting(5000);
    EXPECT_TRUE(failure.contains(QStringLiteral("等待超时"))) << failure.toStdString();
    EXPECT_EQ(ini.readString("s", "a", "default"), QStringLiteral("old"));

    other.release();
    bool calledAfterItsEnd = false;
    {
        QObject shortLived;
        ini.writeInBackground({{"s", "a", "later"}}, &shortLived,
                              [&](bool, const QString &) { calledAfterItsEnd = true; });
    }
    EXPECT_TRUE(runEventsUntil([&] { return folder.read("plyset.ini").contains("a=later"); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(calledAfterItsEnd);
}

// The application's end waits for the writes still queued: a setting made just before the
// program quits is on the disk when it has ended.
TEST(IniFileBackground, ApplicationEndWaitsForQueuedWrites)
{
    TempFolder folder;
    folder.write("plyset.ini", "[s]\r\na=old\r\n");
    auto application = makeApplication();
    HeldLock other(folder.file(".plyset.ini.lock"));
    ASSERT_TRUE(other.held());
    IniFile(folder.file("plyset.ini")).writeInBackground({{"s", "a", "last"}});
    std::thread release([&other] {
        ::usleep(300000);
        other.release();
    });
    application.reset();
    release.join();
    EXPECT_EQ(folder.read("plyset.ini"), QByteArray("[s]\r\na=last\r\n"));
}
