#include "ResumeKeeper.h"

#include "PlaybackController.h"
#include "mediadata/ResumeStore.h"

#include <QCoreApplication>

#include <cmath>

ResumeKeeper::ResumeKeeper(PlaybackController &playback, ResumeStore &store,
                           std::function<bool()> enabled, QObject *parent)
    : QObject(parent), m_playback(playback), m_store(store), m_enabled(std::move(enabled))
{
    connect(&m_playback, &PlaybackController::mediumStarted, this, &ResumeKeeper::started);
    // Emitted before the engine stops, while the medium still tells where it stands.
    connect(&m_playback, &PlaybackController::playbackStopped, this, &ResumeKeeper::leaveCurrent);
    connect(&m_playback, &PlaybackController::timeShown, this, &ResumeKeeper::polled);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ResumeKeeper::leaveCurrent);
}

QString ResumeKeeper::resumedText(double seconds)
{
    const qint64 total = qMax<qint64>(0, std::llround(std::floor(seconds)));
    const qint64 hours = total / 3600;
    const QString minutesSeconds = QStringLiteral("%1:%2")
                                       .arg(hours ? (total / 60) % 60 : total / 60,
                                            hours ? 2 : 1, 10, QLatin1Char('0'))
                                       .arg(total % 60, 2, 10, QLatin1Char('0'));
    const QString time =
        hours ? QString::number(hours) + QLatin1Char(':') + minutesSeconds : minutesSeconds;
    return QStringLiteral("从 ") + time + QStringLiteral(" 继续播放");
}

void ResumeKeeper::started()
{
    m_medium = m_enabled && m_enabled() ? m_playback.currentFile() : QString();
    m_resumePending = !m_medium.isEmpty();
    m_lastPosition = 0;
    m_lastLength = 0;
}

void ResumeKeeper::polled()
{
    if (m_medium.isEmpty() || m_playback.currentFile() != m_medium)
        return;
    const double position = m_playback.positionSeconds();
    const double length = m_playback.lengthSeconds();
    if (length <= 0)
        return; // not open yet, or a stream without a length
    if (m_resumePending && m_store.isLoaded()) {
        m_resumePending = false;
        const double at = m_store.resumeAt(m_medium);
        // Only a medium still at its start is moved: one the user has already moved (or one
        // whose store was read late) stays where it is.
        if (at > 0 && position < ResumePositions::MinPositionSeconds &&
            at < length - ResumePositions::EndMarginSeconds) {
            m_playback.SeekToSeconds(at);
            m_playback.showStatus(resumedText(at));
            m_lastPosition = at;
            m_lastLength = length;
            return;
        }
    }
    m_lastPosition = position;
    m_lastLength = length;
}

void ResumeKeeper::leaveCurrent()
{
    if (m_medium.isEmpty())
        return;
    const QString medium = m_medium;
    m_medium.clear();
    m_resumePending = false;
    if (!m_enabled || !m_enabled())
        return; // turned off while the medium played: nothing is taken in any more
    double position = m_lastPosition;
    double length = m_lastLength;
    if (m_playback.currentFile() == medium && m_playback.lengthSeconds() > 0) {
        position = m_playback.positionSeconds();
        length = m_playback.lengthSeconds();
    }
    m_store.leave({medium, position, length, false});
}
