// What the library is handed for an entry of the play list, and the title and extension the
// player reads from it.
#include "MediaAddress.h"
#include "playback/MediaKind.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the play-list entry handed to MediaAddress::forPlayer, and the url and
// file options expected back; an empty options text means the entry gets no options.
struct AddressCase
{
    const char *entry;
    const char *url;
    const char *options;
};

class MediaAddressTest : public testing::TestWithParam<AddressCase>
{
};

TEST_P(MediaAddressTest, MapsTheEntry)
{
    const AddressCase &c = GetParam();
    // Each entry is read as UTF-8, and both results are compared as standard strings, so a row's
    // expectation must match character for character.
    const MediaAddress address = MediaAddress::forPlayer(QString::fromUtf8(c.entry));
    EXPECT_EQ(address.url.toStdString(), c.url);
    EXPECT_EQ(address.fileOptions.toStdString(), c.options);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, MediaAddressTest,
    testing::Values(AddressCase{"/dev/sr0/Track03.cda", "cdda:///dev/sr0", "start=#3,end=#4"},
                    AddressCase{"/dev/sr1/TRACK12.CDA", "cdda:///dev/sr1", "start=#12,end=#13"},
                    AddressCase{"/media/cdrom/MPEGAV/AVSEQ01.DAT",
                                "/media/cdrom/MPEGAV/AVSEQ01.DAT", ""},
                    AddressCase{"rtsp://host/live.rm", "rtsp://host/live.rm", ""},
                    AddressCase{"http://host/a.mp3", "http://host/a.mp3", ""},
                    AddressCase{"mms://host/stream", "mms://host/stream", ""},
                    AddressCase{"/music/Track01.cda.mp3", "/music/Track01.cda.mp3", ""},
                    AddressCase{"/music/a,b.mp3", "/music/a,b.mp3", ""}));

// A Windows path and a stream address give their last part the same way as a local path, and a
// bare name comes back whole.
TEST(MediaTitle, IsTheTextAfterTheLastSeparatorOrColon)
{
    EXPECT_EQ(MediaTitle("/music/song.mp3").toStdString(), "song.mp3");
    EXPECT_EQ(MediaTitle("C:\\music\\song.mp3").toStdString(), "song.mp3");
    EXPECT_EQ(MediaTitle("rtsp://host/live.rm").toStdString(), "live.rm");
    EXPECT_EQ(MediaTitle("song").toStdString(), "song");
}

// The extension keeps its letter case and its full stop; a full stop only in a folder or host part
// gives none.
TEST(MediaExtension, KeepsItsFullStopAndStopsAtSeparators)
{
    EXPECT_EQ(MediaExtension("/a/b.Mp3").toStdString(), ".Mp3");
    EXPECT_EQ(MediaExtension("/my.music/song").toStdString(), "");
    EXPECT_EQ(MediaExtension("C:\\my.music\\song").toStdString(), "");
    EXPECT_EQ(MediaExtension("http://host.cn:80").toStdString(), "");
    EXPECT_EQ(MediaExtension("song").toStdString(), "");
}

} // namespace
