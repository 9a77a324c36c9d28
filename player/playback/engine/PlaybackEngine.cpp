/*
 * Starts the backend and builds the hidden picture window that every engine shares. The window,
 * LazyVideoView, asks the backend to prepare only when it first shows, and makes the drawing
 * surface once that preparation calls back. From then on it shows or hides the surface as the
 * backend's picture size and state change. The file also formats clock text and turns a karaoke
 * channel mode into the backend's channel mix.
 */
#include "PlaybackEngine.h"

#include "EngineLog.h"

Q_LOGGING_CATEGORY(lcEngine, "velmaris.engine")

PlaybackEngine::PlaybackEngine(std::unique_ptr<MediaBackend> backend, QWidget *host)
    : m_backend(std::move(backend)), m_host(host)
{
}

PlaybackEngine::~PlaybackEngine()
{
    // Deleting the view here, before the members are destroyed, removes the surface while
    // m_backend still exists. A view that is already gone leaves a null QPointer, and deleting
    // null does nothing.
    delete m_view;
}

bool PlaybackEngine::start(QString *error)
{
    if (!m_backend->start(error))
        return false;
    // Only the first successful start makes the view; a later start keeps it.
    if (!m_view) {
        m_view = new LazyVideoView(m_backend.get(), m_host);
        m_view->hide();
    }
    return true;
}

LazyVideoView::LazyVideoView(MediaBackend *backend, QWidget *parent)
    : QWidget(parent), m_backend(backend)
{
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    connect(backend, &MediaBackend::pictureSizeChanged, this, &LazyVideoView::followPicture);
    connect(backend, &MediaBackend::stateChanged, this, &LazyVideoView::followPicture);
}

void LazyVideoView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A second show while the preparation is still pending does not ask the backend again.
    if (m_surface || !m_backend || m_preparing)
        return;
    // Black until the surface can be made without holding the window thread.
    m_preparing = true;
    m_backend->prepareVideoWidget(this, [this] {
        m_preparing = false;
        createSurface();
    });
}

void LazyVideoView::createSurface()
{
    // The window may have been hidden while the backend prepared, so visibility is checked again
    // here.
    if (m_surface || !m_backend || !isVisible())
        return;
    m_surface = m_backend->createVideoWidget(this);
    m_surface->setGeometry(rect());
    followPicture();
}

void LazyVideoView::followPicture()
{
    if (!m_surface || !m_backend)
        return;
    // While a medium opens without a picture known yet the surface stays as it is: a video
    // following a video keeps its surface, and with it the picture track it decodes.
    if (!m_backend->pictureSize().isEmpty())
        m_surface->show();
    else if (m_backend->state() != MediaBackend::State::Opening)
        m_surface->hide();
}

void LazyVideoView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_surface)
        m_surface->setGeometry(rect());
}

QString clockText(double seconds)
{
    // For example, 3725.6 s becomes 3725, which is 1 h, 2 min and 5 s, giving "1:02:05". 125 s
    // gives "2:05", and a negative time gives "0:00".
    const int total = qMax(0, int(seconds));
    const int hours = total / 3600;
    const int minutes = total / 60 % 60;
    const int rest = total % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

void PlaybackEngine::setChannelMode(int mode)
{
    using Source = MediaBackend::ChannelSource;
    if (mode < -1 || mode > 1)
        return;
    // Only the source changes; m_leftGain and m_rightGain are passed on untouched, which is why a
    // balance survives the mode change.
    m_channelSource = mode < 0 ? Source::LeftOnly : mode > 0 ? Source::RightOnly : Source::Stereo;
    applyChannelMix();
}

void PlaybackEngine::applyChannelMix()
{
    m_backend->setChannelMix(m_channelSource, m_leftGain, m_rightGain);
}
