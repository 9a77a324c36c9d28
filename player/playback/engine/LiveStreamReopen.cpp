#include "LiveStreamReopen.h"

#include "MediaAddress.h"

namespace {

// The pauses before each attempt: about ten seconds in all, a short outage of the station's
// server, before the end is reported.
constexpr int ReopenDelaysMs[] = {500, 1000, 2000, 3000, 3000};
constexpr int ReopenAttempts = int(sizeof ReopenDelaysMs / sizeof ReopenDelaysMs[0]);

bool overHttp(const QString &address)
{
    const QString url = MediaAddress::forPlayer(address).url;
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

LiveStreamReopen::LiveStreamReopen(QObject *parent) : QObject(parent)
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &LiveStreamReopen::reopenDue);
}

void LiveStreamReopen::mediumOpening(const QString &address)
{
    m_wait.stop();
    m_address = address;
    m_stationHeaders = false;
    m_sizeKnown = false;
    m_lengthGrew = false;
    m_gone = false;
    m_attempt = -1;
    m_dropFailed = false;
    m_positionBase = 0;
    forgetReadAhead();
}

double LiveStreamReopen::shownPosition(double streamSeconds) const
{
    // Encoder delay makes the first moments of some media read below zero.
    return m_positionBase + qMax(0.0, streamSeconds);
}

double LiveStreamReopen::shownLength(double streamSeconds, double shownBefore)
{
    // Without a length of its own a stream is given the length of what has been read so far,
    // which grows as a broadcast goes on; a stream opened again after a drop adds what its
    // earlier connections brought, as its position does.
    const double shown = streamSeconds > 0 ? m_positionBase + streamSeconds : 0.0;
    if (shown > 0 && shownBefore > 0 && shown > shownBefore)
        m_lengthGrew = true;
    return shown;
}

double LiveStreamReopen::streamPosition(double shownSeconds) const
{
    return qMax(0.0, shownSeconds - m_positionBase);
}

// A medium of fixed length that ends has played out and must not start over, and a file sent
// without a length by an ordinary web server would otherwise play again and again: only a
// station's stream counts.
bool LiveStreamReopen::isLive(double shownLength) const
{
    if (!m_stationHeaders || (shownLength > 0 && !m_lengthGrew))
        return false;
    return overHttp(m_address);
}

bool LiveStreamReopen::onAir() const
{
    return m_stationHeaders && (!m_sizeKnown || m_lengthGrew) && overHttp(m_address);
}

LiveStreamReopen::Drop LiveStreamReopen::dropped(bool failed, bool playingWished,
                                                 double shownPosition, double shownLength,
                                                 bool *first)
{
    *first = false;
    if (m_attempt < 0) {
        if (!playingWished || !isLive(shownLength))
            return Drop::NotTaken;
        m_attempt = 0;
        m_dropFailed = failed;
        m_positionBase = shownPosition;
        *first = true;
    }
    if (m_attempt < ReopenAttempts) {
        m_wait.start(ReopenDelaysMs[m_attempt++]);
        return Drop::Waiting;
    }
    m_wait.stop();
    m_attempt = -1;
    if (m_dropFailed)
        return Drop::Failed;
    m_gone = true;
    return Drop::Ended;
}

void LiveStreamReopen::settled()
{
    m_wait.stop();
    m_attempt = -1;
}

bool LiveStreamReopen::cancel()
{
    if (m_attempt < 0)
        return false;
    m_wait.stop();
    m_attempt = -1;
    m_gone = true;
    return true;
}

bool LiveStreamReopen::readAheadGrew(double cacheEnd)
{
    m_cacheEnd = cacheEnd;
    return m_cacheEnd > m_cacheEndAtBreak;
}

void LiveStreamReopen::forgetReadAhead()
{
    m_cacheEnd = -1;
    m_cacheEndAtBreak = -1;
}
