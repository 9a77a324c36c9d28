#pragma once

#include "CdDrives.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class MediaSearch;

// The seven disc kinds, in order of preference: audio CD tracks, Video CD streams under
// "mpegav", then AVI, MP3, RM, RMVB and VOB files.
namespace DiscKinds {
constexpr int Count = 7;
// What follows the drive root to make the start folder ("mpegav" for kind 1, else nothing).
QString folder(int kind);
QString mask(int kind);
} // namespace DiscKinds

// The drives and the audio tracks of their discs, read once; everything the disc searches
// look at. Taking it reads the discs, so it runs off the window thread.
struct DiscSnapshot
{
    QList<CdDrive> drives;
    QHash<QString, QStringList> tracksByRoot; // audio CDs only

    static DiscSnapshot take(CdDriveAccess &access);
    QStringList roots() const;
};

// All files of one kind on all drives: the first drive's, then the next's, each depth first,
// down to two folder levels below the start folder. Uses search's sink when fill is set.
QStringList SearchDisc(MediaSearch &search, const DiscSnapshot &discs, int kind, bool fill);

// The first kind with files, and its files; kind -1 when no drive holds any.
struct DiscFind
{
    int kind = -1;
    QStringList files;
};
DiscFind FindDiscMedia(MediaSearch &search, const DiscSnapshot &discs);

// The number of files of all kinds on all drives, and the sum of the kinds that have any.
struct DiscSignature
{
    int fileCount = 0;
    int kindSum = 0;
    bool operator==(const DiscSignature &other) const
    {
        return fileCount == other.fileCount && kindSum == other.kindSum;
    }
};
DiscSignature ReadDiscSignature(MediaSearch &search, const DiscSnapshot &discs);
