/*
 * Caches each value the implementation reports and emits its signal only when the value differs.
 * The position is held to a known length, and the raw report is kept so that a new length can
 * derive it again.
 */
#include "MediaBackend.h"

void MediaBackend::publishState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void MediaBackend::publishPosition(double seconds)
{
    m_reportedPosition = seconds;
    // With length 180, a report of 183 publishes 180; with length 0 (unknown), 183 goes out as it
    // is.
    const double held = m_length > 0 ? qMin(seconds, m_length) : seconds;
    if (held == m_position)
        return;
    m_position = held;
    emit positionChanged(held);
}

void MediaBackend::publishLength(double seconds)
{
    m_length = seconds;
    // A new estimate holds the position or gives it back.
    publishPosition(m_reportedPosition);
}

void MediaBackend::publishPictureSize(QSize size)
{
    if (size == m_pictureSize)
        return;
    m_pictureSize = size;
    emit pictureSizeChanged(size);
}

void MediaBackend::publishSubtitleText(const QString &text)
{
    if (text == m_subtitleText)
        return;
    m_subtitleText = text;
    emit subtitleTextChanged(text);
}

void MediaBackend::publishReconnecting(bool reconnecting)
{
    if (reconnecting == m_reconnecting)
        return;
    m_reconnecting = reconnecting;
    emit reconnectingChanged(reconnecting);
}

void MediaBackend::publishTracks(const MediaTracks &tracks)
{
    if (tracks == m_tracks)
        return;
    m_tracks = tracks;
    emit tracksChanged();
}

void MediaBackend::publishTags(const MediumTags &tags)
{
    if (tags == m_tags)
        return;
    m_tags = tags;
    emit tagsChanged();
}
