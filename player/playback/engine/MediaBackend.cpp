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
    if (seconds == m_position)
        return;
    m_position = seconds;
    emit positionChanged(seconds);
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
