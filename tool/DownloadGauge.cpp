#include "DownloadGauge.h"

#include <algorithm>

void DownloadGauge::advance(qint64 received, qint64 total)
{
    if (total > 0)
        maximum = total;
    position = std::clamp<qint64>(received, 0, maximum);
}

int DownloadGauge::percent() const
{
    // A server may announce any length up to the largest qint64: position * 100 needs more
    // than 64 bits then. maximum > 0 and 0 <= position <= maximum always hold.
    using Wide = unsigned __int128;
    return int(Wide(position) * 100 / Wide(maximum));
}
