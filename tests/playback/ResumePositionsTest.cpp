// Where long media were left: which are kept, which forgotten, the bound on their number, and
// the store's file read back after a restart, also when it is damaged.
#include "TempFolder.h"
#include "mediadata/ResumePositions.h"
#include "mediadata/ResumeStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QtNumeric>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double Film = 2 * 3600; // seconds

struct LeaveCase
{
    const char *name;
    ResumePositions::Left left;
    double resumeAt; // what a later start finds; 0: starts from the beginning
};

// Runs the event loop until done() or about five seconds have passed.
template<typename Done>
bool waitFor(Done done)
{
    for (int i = 0; i < 500 && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return done();
}

} // namespace

TEST(ResumePositionsTest, KeepsOnlyMediaWorthComingBackTo)
{
    const QString local = QStringLiteral("/home/user/电影/film.mkv");
    const std::vector<LeaveCase> cases = {
        {"a film left in its middle", {local, 754.2, Film}, 754.2},
        {"a network film", {QStringLiteral("https://example.com/a.mp4"), 400, Film}, 400},
        {"just over five minutes long", {local, 100, 300.5}, 100},
        {"five minutes long is too short", {local, 100, 300}, 0},
        {"a song", {local, 100, 240}, 0},
        {"a live stream", {QStringLiteral("http://radio.example.com/live"), 900, Film, true}, 0},
        {"length unknown", {local, 900, 0}, 0},
        {"left in its last 30 seconds", {local, Film - 29, Film}, 0},
        {"left just before its last 30 seconds", {local, Film - 31, Film}, Film - 31},
        {"only looked at", {local, 5, Film}, 0},
        {"an audio CD track", {QStringLiteral("/dev/sr0/Track03.cda"), 400, Film}, 0},
        {"a DVD", {QStringLiteral("dvd://1"), 400, Film}, 0},
        {"an audio CD address", {QStringLiteral("cdda://3"), 400, Film}, 0},
        {"a name with a line break", {QStringLiteral("/a\nb.mkv"), 400, Film}, 0},
        {"no position", {local, qQNaN(), Film}, 0},
    };
    for (const LeaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        ResumePositions positions;
        positions.leave(c.left);
        EXPECT_DOUBLE_EQ(positions.resumeAt(c.left.medium), c.resumeAt);
        // Kept or not, it comes back the same from the file.
        const ResumePositions read = ResumePositions::parse(positions.serialised());
        EXPECT_DOUBLE_EQ(read.resumeAt(c.left.medium), c.resumeAt);
    }
}

TEST(ResumePositionsTest, ReachingTheEndOrNearItForgets)
{
    const QString film = QStringLiteral("/films/a.mkv");
    ResumePositions positions;
    ASSERT_TRUE(positions.leave({film, 600, Film}));
    EXPECT_TRUE(positions.leave({film, Film - 10, Film}));
    EXPECT_EQ(positions.resumeAt(film), 0);

    ASSERT_TRUE(positions.leave({film, 600, Film}));
    EXPECT_TRUE(positions.forget(film));
    EXPECT_FALSE(positions.forget(film));
    EXPECT_EQ(positions.size(), 0);
}

TEST(ResumePositionsTest, OldestMediumGoesPastTheBound)
{
    ResumePositions positions;
    const auto name = [](int i) { return QStringLiteral("/films/%1.mkv").arg(i); };
    for (int i = 0; i < ResumePositions::MaxEntries; ++i)
        positions.leave({name(i), 100.0 + i, Film});
    // Coming back to the first one makes it the most recent.
    positions.leave({name(0), 50, Film});
    positions.leave({name(ResumePositions::MaxEntries), 60, Film});
    EXPECT_EQ(positions.size(), ResumePositions::MaxEntries);
    EXPECT_EQ(positions.resumeAt(name(0)), 50);
    EXPECT_EQ(positions.resumeAt(name(1)), 0); // left longest ago
    EXPECT_EQ(positions.resumeAt(name(2)), 102);

    // The order survives the file: the next one dropped after a restart is the next oldest.
    ResumePositions read = ResumePositions::parse(positions.serialised());
    read.leave({QStringLiteral("/films/new.mkv"), 70, Film});
    EXPECT_EQ(read.resumeAt(name(2)), 0);
    EXPECT_EQ(read.resumeAt(name(0)), 50);
}

TEST(ResumePositionsTest, DamagedLinesAreSkipped)
{
    const QByteArray file = "600000\t/films/a.mkv\n"
                            "garbage\n"
                            "\t/films/nopos.mkv\n"
                            "-5\t/films/negative.mkv\n"
                            "12x\t/films/bad.mkv\n"
                            "99999999999999999999\t/films/huge.mkv\n"
                            "700000\t\n"
                            "800000\t/films/cr.mkv\r\n"
                            "900000\t/films/b.mkv\tone tab more\n"
                            "650000\t/films/a.mkv"; // a later line of a: wins, no final break
    const ResumePositions read = ResumePositions::parse(file);
    EXPECT_EQ(read.size(), 2);
    EXPECT_EQ(read.resumeAt(QStringLiteral("/films/a.mkv")), 650);
    EXPECT_EQ(read.resumeAt(QStringLiteral("/films/b.mkv\tone tab more")), 900);
}

TEST(ResumePositionsTest, LongFileKeepsTheMostRecentOnly)
{
    QByteArray file;
    const int lines = ResumePositions::MaxEntries + 500;
    for (int i = 0; i < lines; ++i)
        file += QByteArray::number(1000 * (i + 20)) + "\t/f/" + QByteArray::number(i) + '\n';
    const ResumePositions read = ResumePositions::parse(file);
    EXPECT_EQ(read.size(), ResumePositions::MaxEntries);
    EXPECT_EQ(read.resumeAt(QStringLiteral("/f/499")), 0);
    EXPECT_EQ(read.resumeAt(QStringLiteral("/f/500")), 520);
    EXPECT_EQ(read.resumeAt(QStringLiteral("/f/%1").arg(lines - 1)), lines - 1 + 20);
}

TEST(ResumeStoreTest, PositionsSurviveARestart)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("data/resume.txt"));
    const QString film = QStringLiteral("/films/长片.mkv");
    {
        ResumeStore store(file);
        // Left before the file was read: applied on top of it, then saved.
        store.leave({film, 754, Film});
        ASSERT_TRUE(waitFor([&] { return store.isLoaded(); }));
        EXPECT_EQ(store.resumeAt(film), 754);
        store.leave({QStringLiteral("/films/other.mkv"), 900, Film});
        store.forget(QStringLiteral("/films/other.mkv"));
    }
    {
        ResumeStore store(file);
        ASSERT_TRUE(waitFor([&] { return store.isLoaded(); }));
        EXPECT_EQ(store.resumeAt(film), 754);
        EXPECT_EQ(store.resumeAt(QStringLiteral("/films/other.mkv")), 0);
        store.leave({film, Film - 5, Film}); // played to its end
    }
    ResumeStore store(file);
    ASSERT_TRUE(waitFor([&] { return store.isLoaded(); }));
    EXPECT_EQ(store.resumeAt(film), 0);
}
