// The song-text window's look-up over a real library of each engine.
#include "LibraryFixture.h"

#include "mediadata/LibraryQuery.h"
#include "mediadata/LibraryRecords.h"
#include "songtext/LibrarySongText.h"

#include <QFile>

namespace {

using Status = SongTextRecord::Status;

TEST_P(LibraryTest, SongTextsAreFoundByTheirExactNameWhateverItHolds)
{
    LibraryRecord song;
    song.type = QStringLiteral("3");
    song.region = 0;
    song.name = QStringLiteral("Don't Stop 别走");
    song.address = QStringLiteral("http://h.example/d.mp3");
    song.content = QStringLiteral("第一句\n第二句");
    QString error;
    ASSERT_TRUE(LibraryRecords::insertAll(LibraryDatabase::database(), {song}, &error))
        << error.toStdString();

    const SongTextRecord found = lookUpLibrarySongText(song.name);
    EXPECT_EQ(found.status, Status::Found);
    EXPECT_EQ(found.content, song.content);

    EXPECT_EQ(lookUpLibrarySongText(QStringLiteral("Don")).status, Status::NotFound);
    EXPECT_EQ(lookUpLibrarySongText(QStringLiteral("' or '1'='1")).status, Status::NotFound);
}

TEST_P(LibraryTest, AnUnreachableLibraryIsAFailedLookUp)
{
    // The look-up opens the library the settings file names: a server nothing answers at.
    LibraryDatabase::close();
    QFile settings(m_folder.file(QStringLiteral("plyset.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Library]\r\nDriver=PostgreSQL\r\nHost=127.0.0.1\r\nPort=1\r\n");
    settings.close();
    EXPECT_EQ(lookUpLibrarySongText(QStringLiteral("远方的灯")).status, Status::Failed);
}

} // namespace

VELMARIS_LIBRARY_ENGINES(LibraryTest);
