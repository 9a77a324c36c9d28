#pragma once

#include <QtGlobal>

// The reading of the download gauge. The gauge takes the length the server announced as its
// maximum; a server that announces none (or 0) leaves the maximum as it was, 100 at the start,
// so the bar is full after that many bytes. The position never leaves 0..maximum.
struct DownloadGauge
{
    qint64 maximum = 100;
    qint64 position = 0;

    // After a received block: total is the announced length (0 or less when none was).
    void advance(qint64 received, qint64 total);
    // The position as a whole percentage of the maximum, rounded down.
    int percent() const;
};
