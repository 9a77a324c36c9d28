/*
 * Translates the backend's state into the play-state and open-state numbers and status text of a
 * Windows Media Player control, and passes the control's sub-object calls on to the backend.
 * followBackend runs on every backend state change and caches the three values that playState(),
 * openState() and status() return. The nested Controls, CurrentMedia, Settings and ClosedCaption
 * objects hold only a reference to the engine and act on its m_backend, so they are cheap to build
 * per call.
 */
#include "WmpEngine.h"

namespace {

// The triple a control reports for one backend state; status points at a UTF-8 literal that
// followBackend turns into a QString.
struct WmpState
{
    int playState;
    int openState;
    const char *status;
};

// Stopped and Ended both report psStopped with the same text, so a medium that ends looks exactly
// like one stopped by command.
WmpState wmpStateOf(MediaBackend::State state)
{
    using S = MediaBackend::State;
    switch (state) {
    case S::Empty:
        return {WmpEngine::psUndefined, WmpEngine::osUndefined, ""};
    case S::Opening:
        return {WmpEngine::psTransitioning, WmpEngine::osMediaOpening, "正在连接..."};
    case S::Buffering:
        return {WmpEngine::psBuffering, WmpEngine::osMediaOpen, "正在缓冲..."};
    case S::Playing:
        return {WmpEngine::psPlaying, WmpEngine::osMediaOpen, "正在播放"};
    case S::Paused:
        return {WmpEngine::psPaused, WmpEngine::osMediaOpen, "已暂停"};
    case S::Stopped:
    case S::Ended:
        return {WmpEngine::psStopped, WmpEngine::osMediaOpen, "已停止"};
    case S::Failed:
        // Ready with nothing open: what a control reports after a medium it could not open.
        return {WmpEngine::psReady, WmpEngine::osNoMedia, "就绪"};
    }
    // Reached only when state holds a value outside the listed enumerators, since every case above
    // returns.
    return {WmpEngine::psUndefined, WmpEngine::osUndefined, ""};
}

} // namespace

WmpEngine::WmpEngine(std::unique_ptr<MediaBackend> backend, QWidget *host)
    : PlaybackEngine(std::move(backend), host)
{
    // Keeps the cached numbers current: they change only through followBackend, never by polling.
    connect(m_backend.get(), &MediaBackend::stateChanged, this, &WmpEngine::followBackend);
}

void WmpEngine::followBackend()
{
    const WmpState now = wmpStateOf(m_backend->state());
    const bool playStateChanged = now.playState != m_playState;
    const QString status = QString::fromUtf8(now.status);
    // Status is compared as text, so a move from Stopped to Ended emits neither signal, since both
    // the number and the words stay the same.
    const bool statusChanged = status != m_status;
    // All three fields are stored before any signal, so a handler that reads playState() or
    // status() sees the new values; an open-state change alone emits nothing.
    m_playState = now.playState;
    m_openState = now.openState;
    m_status = status;
    if (playStateChanged)
        emit PlayStateChange(m_playState);
    if (statusChanged)
        emit StatusChange();
}

bool WmpEngine::setURL(const QString &url)
{
    if (url.isEmpty()) {
        // The empty URL leaves full screen, unloads and always reports success.
        m_fullScreen.leave();
        m_backend->unload();
        return true;
    }
    // The result is only whether the backend accepted the load at once; later failure arrives as
    // the Failed state.
    return m_backend->load(url, false);
}

void WmpEngine::setFullScreen(bool on)
{
    if (!on) {
        m_fullScreen.leave();
        return;
    }
    // Full screen is refused while the backend reports no picture size.
    if (m_backend->pictureSize().isEmpty())
        return;
    m_fullScreen.enter(m_view);
}

void WmpEngine::Controls::play()
{
    m_engine.m_backend->play();
}

void WmpEngine::Controls::pause()
{
    m_engine.m_backend->pause();
}

void WmpEngine::Controls::stop()
{
    // A stopped medium stands at its start.
    m_engine.m_backend->seek(0);
    // Seek comes first so that the medium stands at position 0 once stopped.
    m_engine.m_backend->stop();
}

double WmpEngine::Controls::currentPosition() const
{
    // A medium played to its end stands stopped, as after the stop command: at its start. The
    // time text already reads "0:00" then, and the bar must not stay at the end beside it.
    if (m_engine.m_backend->state() == MediaBackend::State::Ended)
        return 0;
    return m_engine.m_backend->position();
}

void WmpEngine::Controls::setCurrentPosition(double seconds)
{
    m_engine.m_backend->seek(seconds);
}

QString WmpEngine::Controls::currentPositionString() const
{
    switch (m_engine.m_backend->state()) {
    case MediaBackend::State::Playing:
    case MediaBackend::State::Paused:
    case MediaBackend::State::Buffering:
        // Position text exists only while a medium is loaded and running or paused; every other
        // state, Ended included, gives the empty text.
        return clockText(m_engine.m_backend->position());
    default:
        return QString();
    }
}

double WmpEngine::CurrentMedia::duration() const
{
    return m_engine.m_backend->length();
}

QString WmpEngine::CurrentMedia::durationString() const
{
    const double length = m_engine.m_backend->length();
    // An unknown length (0 or below) gives the empty text rather than "0:00".
    return length > 0 ? clockText(length) : QString();
}

int WmpEngine::CurrentMedia::imageSourceWidth() const
{
    return m_engine.m_backend->pictureSize().width();
}

int WmpEngine::CurrentMedia::imageSourceHeight() const
{
    return m_engine.m_backend->pictureSize().height();
}

double WmpEngine::Settings::rate() const
{
    return m_engine.m_backend->speed();
}

void WmpEngine::Settings::setRate(double rate)
{
    m_engine.m_backend->setSpeed(rate);
}

void WmpEngine::Settings::setPlayCount(int count)
{
    m_engine.m_backend->setPlayCount(count);
}

void WmpEngine::Settings::setBalance(int balance)
{
    // Worked example: balance 50 gives toRight 0.5, so left gain 0.5 and right 1.0; balance -150
    // is clamped to -100, giving left 1.0 and right 0.0.
    const double toRight = qBound(-100, balance, 100) / 100.0;
    m_engine.m_leftGain = toRight > 0 ? 1.0 - toRight : 1.0;
    m_engine.m_rightGain = toRight < 0 ? 1.0 + toRight : 1.0;
    // The gains only take effect once handed to the channel mix.
    m_engine.applyChannelMix();
}

void WmpEngine::ClosedCaption::setSAMIFileName(const QString &path)
{
    // The backend reads the file on a worker and hands libmpv a UTF-8 copy.
    m_engine.m_backend->setSubtitleFile(path);
}
