/*
 * Adapts a MediaBackend to the commands, millisecond units and mode numbers of an MCI media
 * player. Each backend state change is mapped to a mode, and OnNotify fires on a mode change while
 * Notify is set. The channel source and the two volumes live here and are sent to the backend as
 * one mix whenever one changes. setSpeed and setAudio answer with an error text while the mode
 * reads not ready.
 */
#include "MciEngine.h"

#include "LocalPath.h"

namespace {

// Buffering reads as playing, and Ended and Failed read as stopped, because MCI modes have no such
// states. The last return is reached only by a value outside the enum.
int mciModeOf(MediaBackend::State state)
{
    using S = MediaBackend::State;
    switch (state) {
    case S::Empty:
        return MciEngine::mpNotReady;
    case S::Opening:
        return MciEngine::mpOpen;
    case S::Buffering:
    case S::Playing:
        return MciEngine::mpPlaying;
    case S::Paused:
        return MciEngine::mpPaused;
    case S::Stopped:
    case S::Ended:
    case S::Failed:
        return MciEngine::mpStopped;
    }
    return MciEngine::mpNotReady;
}

const QString NotOpenText = QStringLiteral("设备未打开。");

} // namespace

MciEngine::MciEngine(std::unique_ptr<MediaBackend> backend, QWidget *host)
    : PlaybackEngine(std::move(backend), host)
{
    // Mode is derived again from every backend state change rather than set by the commands, so it
    // follows what the backend really did.
    connect(m_backend.get(), &MediaBackend::stateChanged, this, &MciEngine::followBackend);
}

void MciEngine::followBackend()
{
    const int old = m_mode;
    m_mode = mciModeOf(m_backend->state());
    // Only a real change of mode notifies: Buffering to Playing maps both to mpPlaying, so no
    // OnNotify is sent.
    if (m_mode != old && m_notify)
        emit OnNotify();
}

bool MciEngine::isOpen() const
{
    return m_mode != mpNotReady;
}

bool MciEngine::Open()
{
    // A device opens a file at once or not at all: what can be checked now is checked now.
    if (!FileName.contains(QLatin1String("://"))) {
        // Addresses with "://" go to the backend unchecked; only local paths are tested here.
        if (!LocalPath::isReadableFile(FileName))
            return false;
    }
    // Each Open resets the mix to stereo at full volume, so settings of the previous medium do not
    // carry over.
    m_source = MediaBackend::ChannelSource::Stereo;
    m_leftVolume = m_rightVolume = 1000;
    applyMix();
    // Loads paused, so the medium opens without playing.
    return m_backend->load(FileName, true);
}

void MciEngine::Close()
{
    m_backend->unload();
}

void MciEngine::Play()
{
    m_backend->play();
}

void MciEngine::Stop()
{
    m_backend->stop();
}

void MciEngine::Pause()
{
    // In any other mode (stopped, opening, not ready) Pause does nothing.
    if (m_mode == mpPlaying)
        m_backend->pause();
    else if (m_mode == mpPaused)
        m_backend->play();
}

int MciEngine::Position() const
{
    return toMilliseconds(m_backend->position());
}

void MciEngine::setPosition(int milliseconds)
{
    // E.g. 1500 ms seeks to 1.5 s.
    m_backend->seek(milliseconds / 1000.0);
}

int MciEngine::Length() const
{
    return toMilliseconds(m_backend->length());
}

void MciEngine::setDisplay(QWidget *window)
{
    // The window is remembered even without a view, so a view made later can be placed in it.
    m_display = window;
    if (!m_view)
        return;
    if (!window) {
        m_view->hide();
        return;
    }
    if (m_view->parentWidget() != window)
        m_view->setParent(window);
    // An empty rectangle fills the whole window.
    m_view->setGeometry(m_displayRect.isEmpty() ? window->rect() : m_displayRect);
    m_view->show();
    m_view->raise();
}

QRect MciEngine::DisplayRect() const
{
    // Without a picture the rectangle reads empty, even when one has been set.
    if (m_backend->pictureSize().isEmpty())
        return QRect();
    return m_displayRect;
}

void MciEngine::setDisplayRect(const QRect &rect)
{
    m_displayRect = rect;
    // Only applied while a view is shown in a display; otherwise setDisplay uses it later.
    if (m_view && m_display)
        m_view->setGeometry(rect);
}

QString MciEngine::setSpeed(int thousandths)
{
    if (!isOpen())
        return NotOpenText;
    // Accepts 1..100000 thousandths (0.001 to 100 times); the backend may still refuse a value
    // inside that range.
    if (thousandths <= 0 || thousandths > 100000 || !m_backend->setSpeed(thousandths / 1000.0))
        return QStringLiteral("指定的速度超出了设备允许的范围。");
    return QString();
}

QString MciEngine::setAudio(int request, int value)
{
    if (!isOpen())
        return NotOpenText;
    switch (request) {
    case 4:
        // Clamped to 0..1000, so 1200 is stored as 1000.
        m_rightVolume = qBound(0, value, 1000);
        break;
    case 5:
        m_leftVolume = qBound(0, value, 1000);
        break;
    case 8:
        m_source = MediaBackend::ChannelSource::LeftOnly;
        break;
    case 9:
        m_source = MediaBackend::ChannelSource::RightOnly;
        break;
    case 10:
        m_source = MediaBackend::ChannelSource::Stereo;
        break;
    default:
        // An unknown request returns before applyMix, so the mix is left unchanged.
        return QStringLiteral("设备不支持此命令。");
    }
    applyMix();
    return QString();
}

void MciEngine::applyMix()
{
    // Volumes 0..1000 become gains 0..1; 500 gives 0.5.
    m_backend->setChannelMix(m_source, m_leftVolume / 1000.0, m_rightVolume / 1000.0);
}
