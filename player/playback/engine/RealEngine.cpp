/*
 * Presents the shared backend through RealPlayer-style operations, state numbers and milliseconds.
 * The constructor routes the backend's state changes to followBackend, which keeps m_state as the
 * mapped number and emits OnStateChange only when that number differs. Position updates are passed
 * on only while playing. Commands forward directly to the backend. The loop switch and count
 * combine into one play count, and full screen needs a picture with a size.
 */
#include "RealEngine.h"

namespace {

int realStateOf(MediaBackend::State state)
{
    using S = MediaBackend::State;
    switch (state) {
    case S::Opening:
        return RealEngine::stContacting;
    case S::Buffering:
        return RealEngine::stBuffering;
    case S::Playing:
        return RealEngine::stPlaying;
    case S::Paused:
        return RealEngine::stPaused;
    case S::Empty:
    case S::Stopped:
    case S::Ended:
    case S::Failed:
        // Four backend states collapse into stopped, so a change between them emits no
        // OnStateChange.
        return RealEngine::stStopped;
    }
    // Reached only for a value outside the enum.
    return RealEngine::stStopped;
}

} // namespace

RealEngine::RealEngine(std::unique_ptr<MediaBackend> backend, QWidget *host)
    : PlaybackEngine(std::move(backend), host)
{
    connect(m_backend.get(), &MediaBackend::stateChanged, this, &RealEngine::followBackend);
    connect(m_backend.get(), &MediaBackend::positionChanged, this, [this] {
        if (m_state == stPlaying)
            emit OnPositionChange(GetPosition(), GetLength());
    });
}

void RealEngine::followBackend()
{
    const int old = m_state;
    m_state = realStateOf(m_backend->state());
    if (m_state != old)
        emit OnStateChange(old, m_state);
    // This is emitted on every state signal while the backend is Ended, even when m_state did not
    // change. It matches GetPosition returning 0.
    if (m_backend->state() == MediaBackend::State::Ended)
        emit OnPositionChange(0, 0);
}

bool RealEngine::setSource(const QString &source)
{
    // Full screen is left before unloading, so the view is not left in full screen without a clip.
    if (source.isEmpty()) {
        m_fullScreen.leave();
        m_backend->unload();
        return true;
    }
    // A clip waits for DoPlay.
    return m_backend->load(source, true);
}

void RealEngine::DoPlay()
{
    m_backend->play();
}

void RealEngine::DoPause()
{
    m_backend->pause();
}

void RealEngine::DoStop()
{
    // The seek comes first so that a stopped clip stands at its start.
    m_backend->seek(0);
    m_backend->stop();
}

int RealEngine::GetPosition() const
{
    // An ended clip stands at its start again.
    if (m_backend->state() == MediaBackend::State::Ended)
        return 0;
    return toMilliseconds(m_backend->position());
}

int RealEngine::GetLength() const
{
    return toMilliseconds(m_backend->length());
}

void RealEngine::SetPosition(int milliseconds)
{
    // For example, 1500 ms is sent as 1.5 s.
    m_backend->seek(milliseconds / 1000.0);
}

void RealEngine::SetLoop(bool loop)
{
    m_loop = loop;
    applyLoop();
}

void RealEngine::SetNumLoop(int count)
{
    m_numLoop = count;
    applyLoop();
}

void RealEngine::applyLoop()
{
    // Loop off plays once. Loop on with a count of 0 or less also plays once; on with 3 plays
    // three times. Either setter may come first, since both values are stored.
    m_backend->setPlayCount(m_loop ? qMax(1, m_numLoop) : 1);
}

void RealEngine::SetFullScreen()
{
    // A clip without a picture size does not enter full screen.
    if (!m_backend->pictureSize().isEmpty())
        m_fullScreen.enter(m_view);
}

void RealEngine::SetOriginalSize()
{
    m_fullScreen.leave();
}
