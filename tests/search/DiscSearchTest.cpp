/*
 * Checks the disc search over snapshots of fake drives: which kind FindDiscMedia picks, in what
 * order it lists the files, and how ReadDiscSignature counts. It then checks the SystemCdDrives
 * parsers of drive-information text, mount-table lines and track ranges.
 */
#include "search/DiscSearch.h"
#include "FakeDrives.h"
#include "TempFolder.h"
#include "TreeBuilder.h"
#include "search/FileSearch.h"

#include <gtest/gtest.h>

namespace {

QStringList tracks(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names.append(QStringLiteral("Track%1.cda").arg(i, 2, 10, QLatin1Char('0')));
    return names;
}

TEST(DiscSearchTest, AudioCdWinsWithItsTracksInOrder)
{
    TempFolder root;
    makeTree(root.path(), {"dvd/film.avi"});
    FakeDrives drives;
    // Tracks given out of order come back sorted. The audio CD, kind 0, is chosen over the AVI on
    // the other drive.
    drives.addAudioCd("/dev/sr0", {"Track02.cda", "Track01.cda"});
    drives.addFolder("/dev/sr1", root.file("dvd"));
    MediaSearch search;
    search.SearchLevel = 2;
    const DiscFind find = FindDiscMedia(search, DiscSnapshot::take(drives));
    EXPECT_EQ(find.kind, 0);
    EXPECT_EQ(find.files, (QStringList{"/dev/sr0/Track01.cda", "/dev/sr0/Track02.cda"}));
    EXPECT_EQ(search.SearchLevel, 2) << "the disc search keeps the user's depth";
}

TEST(DiscSearchTest, VideoCdStreamsUnderMpegavBeatAvi)
{
    TempFolder root;
    // Kept: AVSEQ01 in MPEGAV and AVSEQ02 one folder below it. Left out: AVSEQ03, two folders
    // below; other.dat, which is outside MPEGAV; and the AVI, whose kind loses to the streams.
    makeTree(root.path(),
             {"vcd/MPEGAV/AVSEQ01.DAT", "vcd/MPEGAV/sub/AVSEQ02.dat",
              "vcd/MPEGAV/sub/two/AVSEQ03.DAT", "vcd/EXTRA/clip.avi", "vcd/other.dat"});
    FakeDrives drives;
    drives.addFolder("/dev/sr0", root.file("vcd"));
    MediaSearch search;
    const DiscFind find = FindDiscMedia(search, DiscSnapshot::take(drives));
    // "mpegav" is found whatever the case the disc's file system shows; the level 3 reaches
    // that folder and one below it.
    EXPECT_EQ(find.kind, 1);
    EXPECT_EQ(relativeTo(root.path(), find.files),
              (QStringList{"vcd/MPEGAV/AVSEQ01.DAT", "vcd/MPEGAV/sub/AVSEQ02.dat"}));
}

TEST(DiscSearchTest, TwoDrivesInOrderAndNothingThreeLevelsDown)
{
    TempFolder root;
    // Files in folders up to two below a drive root are found, across both drives and in drive
    // order. x/y/z/deep.mp3, three folders down, is not found.
    makeTree(root.path(), {"d1/b.mp3", "d1/x/y/z/deep.mp3", "d2/a/a.mp3", "d2/a/b/c.mp3",
                           "empty/a/b/c/deep.avi"});
    FakeDrives drives;
    drives.addFolder("/dev/sr0", root.file("d1"));
    drives.addFolder("/dev/sr1", root.file("d2"));
    MediaSearch search;
    const DiscFind find = FindDiscMedia(search, DiscSnapshot::take(drives));
    EXPECT_EQ(find.kind, 3);
    EXPECT_EQ(relativeTo(root.path(), find.files),
              (QStringList{"d1/b.mp3", "d2/a/a.mp3", "d2/a/b/c.mp3"}));

    FakeDrives deepOnly;
    deepOnly.addFolder("/dev/sr0", root.file("empty"));
    // A drive whose only medium lies three folders down gives kind -1, meaning nothing was found.
    EXPECT_EQ(FindDiscMedia(search, DiscSnapshot::take(deepOnly)).kind, -1);
}

TEST(DiscSearchTest, SignatureCountsFilesOfAllKindsAndSumsKindsPresent)
{
    TempFolder root;
    makeTree(root.path(), {"d/mpegav/a.dat", "d/mpegav/b.dat", "d/x.avi", "d/m.rmvb"});
    FakeDrives drives;
    drives.addFolder("/dev/sr0", root.file("d"));
    drives.addAudioCd("/dev/sr1", tracks(3));
    // An empty drive adds nothing to the count or to the sum.
    drives.addAudioCd("/dev/sr2", {}); // an empty drive
    MediaSearch search;
    const DiscSignature signature = ReadDiscSignature(search, DiscSnapshot::take(drives));
    // 3 tracks (kind 0), 2 streams (1), 1 AVI (2), 1 RMVB (5); "*.RM" does not match ".rmvb".
    EXPECT_EQ(signature.fileCount, 7);
    EXPECT_EQ(signature.kindSum, 0 + 1 + 2 + 5);

    FakeDrives none;
    // No drives give the default signature.
    EXPECT_EQ(ReadDiscSignature(search, DiscSnapshot::take(none)), DiscSignature{});
}

TEST(CdDriveTablesTest, DriveNamesInNameOrder)
{
    const QByteArray info = "CD-ROM information, Id: cdrom.c 3.20 2003/12/17\n\n"
                            "drive name:\t\tsr10\tsr2\tsr0\n"
                            "drive speed:\t\t24\t24\t24\n";
    // Names come back in numeric order, sr2 before sr10, neither as listed nor in plain text
    // order. Empty text gives no names.
    EXPECT_EQ(SystemCdDrives::driveNames(info), (QStringList{"sr0", "sr2", "sr10"}));
    EXPECT_TRUE(SystemCdDrives::driveNames("").isEmpty());
}

bool sameAsCdrom(const QString &source, const QString &device)
{
    // Treats /dev/cdrom as the same device as /dev/sr1, as a link to it would be, so that
    // mountPoint can be checked on a mount listed under the link.
    return source == device || (source == "/dev/cdrom" && device == "/dev/sr1");
}

TEST(CdDriveTablesTest, MountPointOfADeviceOrItsLinkWithEscapes)
{
    const QByteArray mounts = "/dev/sda1 / ext4 rw 0 0\n"
                              "/dev/sr0 /media/user/My\\040Disc iso9660 ro 0 0\n"
                              "/dev/cdrom /mnt/cd\\134x udf ro 0 0\n";
    // Mount points carry octal escapes: \040 becomes a space and \134 a backslash. /dev/sr1 is
    // found through its /dev/cdrom line, and an unmounted device gives an empty string.
    EXPECT_EQ(SystemCdDrives::mountPoint(mounts, "/dev/sr0", &sameAsCdrom), "/media/user/My Disc");
    EXPECT_EQ(SystemCdDrives::mountPoint(mounts, "/dev/sr1", &sameAsCdrom), "/mnt/cd\\x");
    EXPECT_EQ(SystemCdDrives::mountPoint(mounts, "/dev/sr2", &sameAsCdrom), "");
}

TEST(CdDriveTablesTest, TrackNamesLeaveDataTracksOut)
{
    // Names cover the first to the last track, minus the listed data tracks, and each keeps its
    // own number. Example: of tracks 1 to 12 without nine data tracks, tracks 2, 10 and 12 remain.
    EXPECT_EQ(SystemCdDrives::trackNames(1, 3, {}),
              (QStringList{"Track01.cda", "Track02.cda", "Track03.cda"}));
    EXPECT_EQ(SystemCdDrives::trackNames(1, 12, {1, 3, 4, 5, 6, 7, 8, 9, 11}),
              (QStringList{"Track02.cda", "Track10.cda", "Track12.cda"}));
}

} // namespace
