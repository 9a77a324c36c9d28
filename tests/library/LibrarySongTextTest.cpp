// The song-text window's look-up over a real library of each engine.
#include "LibraryFixture.h"

#include "mediadata/LibraryQuery.h"
#include "mediadata/LibraryRecords.h"
#include "songtext/LibrarySongText.h"

#include <QFile>
#include <QTest>

#include <optional>

namespace {

using Status = SongTextRecord::Status;

// Builds a type "3" record in region 0 with a fixed address, so only its name and its content vary
// between the tests that insert it and then look it up by name.
LibraryRecord songWithText(const QString &name, const QString &content)
{
    LibraryRecord song;
    song.type = QStringLiteral("3");
    song.region = 0;
    song.name = name;
    song.address = QStringLiteral("http://h.example/song.mp3");
    song.content = content;
    return song;
}

// The name mixes an apostrophe, a space and Chinese text. The prefix "Don" must find nothing, so
// the look-up compares the whole name. The quoted "or" clause must also find nothing, so the name
// reaches the query as a value and not as SQL text.
TEST_P(LibraryTest, SongTextsAreFoundByTheirExactNameWhateverItHolds)
{
    const LibraryRecord song =
        songWithText(QStringLiteral("Don't Stop 别走"), QStringLiteral("第一句\n第二句"));
    QString error;
    ASSERT_TRUE(LibraryRecords::insertAll(LibraryDatabase::database(), {song}, &error))
        << error.toStdString();

    const SongTextRecord found = lookUpLibrarySongText(song.name);
    EXPECT_EQ(found.status, Status::Found);
    EXPECT_EQ(found.content, song.content);

    EXPECT_EQ(lookUpLibrarySongText(QStringLiteral("Don")).status, Status::NotFound);
    EXPECT_EQ(lookUpLibrarySongText(QStringLiteral("' or '1'='1")).status, Status::NotFound);
}

// As the player asks: a request to the library's thread, answered later on this thread.
TEST_P(LibraryTest, SongTextsAreReadOnTheLibrarysThread)
{
    const LibraryRecord song = songWithText(QStringLiteral("线程上读的歌"), QStringLiteral("灯火\n远方"));
    QString error;
    ASSERT_TRUE(LibraryRecords::insertAll(LibraryDatabase::database(), {song}, &error))
        << error.toStdString();

    QObject context;
    // This look-up does not answer on return. It passes the read to the service's thread and calls
    // back later on this thread through context. The loop tries one name that is stored and one
    // prefix of it that is not.
    const SongTextLookup lookUp = librarySongTextLookup(service(), &context);
    for (const auto &[name, status] : {std::pair{song.name, Status::Found},
                                       std::pair{QStringLiteral("线程上读"), Status::NotFound}}) {
        std::optional<SongTextRecord> answer;
        lookUp(name, [&](const SongTextRecord &record) { answer = record; });
        // This is checked straight after the call, before any event runs, so an answer here would
        // mean the read ran on the calling thread.
        EXPECT_FALSE(answer.has_value()) << "answered before the library's thread ran";
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 15000));
        EXPECT_EQ(answer->status, status) << name.toStdString();
        // A miss comes back with empty content.
        EXPECT_EQ(answer->content, status == Status::Found ? song.content : QString());
    }
}

TEST_P(LibraryTest, AnUnreachableLibraryIsAFailedLookUp)
{
    // The look-up opens the library the settings file names: a server nothing answers at.
    LibraryDatabase::close();
    // Closing first drops the fixture's library, so the look-up has to open one from the settings
    // file. This file points at PostgreSQL on port 1 of the local host, where nothing listens, so
    // the status must be Failed and not NotFound.
    QFile settings(m_folder.file(QStringLiteral("plyset.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Library]\r\nDriver=PostgreSQL\r\nHost=127.0.0.1\r\nPort=1\r\n");
    settings.close();
    EXPECT_EQ(lookUpLibrarySongText(QStringLiteral("远方的灯")).status, Status::Failed);
}

} // namespace

// Runs each parameterised test above once for each engine the macro names.
VELMARIS_LIBRARY_ENGINES(LibraryTest);
