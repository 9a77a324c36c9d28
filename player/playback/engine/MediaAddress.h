#pragma once

#include <QString>

// What the library is given for a path or address of the play list. Most go as they are
// (files, Video CD ".DAT" streams, "rtsp://", "http://", "mms://" addresses); an audio CD
// track, listed as "TrackNN.cda" under its drive's device, is that track of the disc.
struct MediaAddress
{
    QString url;
    QString fileOptions; // per-medium options, "name=value,..."

    static MediaAddress forPlayer(const QString &address);
};
