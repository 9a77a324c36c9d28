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
    return int(position * 100 / maximum);
}
