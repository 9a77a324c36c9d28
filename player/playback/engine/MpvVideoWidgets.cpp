/*
 * Chooses the widget a backend draws into: where threadedOpenGlAvailable() allows, the window from
 * createMpvGlWindow inside a native container widget; elsewhere MpvSwWidget, which takes a
 * software render context from libmpv and draws each frame into a QImage during its paint event.
 * libmpv's update callback queues a repaint on the widget's thread, and showing or hiding the
 * widget tells the backend whether a renderer is active. Each widget registers as a surface, so
 * the backend can have its render context freed before the player handle goes; the destructor
 * frees it too if that has not happened.
 */
#include "MpvVideoWidgets.h"

#include "EngineLog.h"
#include "MpvBackend.h"
#include "MpvGlWindow.h"
#include "MpvLibrary.h"
#include "MpvRenderSurface.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <mpv/render.h>


namespace {

// Frames are announced on a libmpv thread; the widget repaints on the GUI thread.
void requestRepaint(void *context)
{
    // Queued because the callback runs on a libmpv thread; Qt merges repeated update() requests
    // into one paint.
    QMetaObject::invokeMethod(static_cast<QWidget *>(context), qOverload<>(&QWidget::update),
                              Qt::QueuedConnection);
}

class MpvSwWidget : public QWidget, public MpvRenderSurface
{
public:
    MpvSwWidget(MpvBackend *backend, QWidget *parent)
        : QWidget(parent), m_backend(backend), m_api(backend->api())
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Registered even when creating the context fails below; releaseRenderer then does
        // nothing, as m_render is null.
        backend->addSurface(this);
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        // On refusal no update callback is set and m_render stays null, so every paint fills
        // black.
        if (m_api.render_context_create(&m_render, backend->handle(), params) < 0) {
            qCWarning(lcEngine) << "software render context refused";
            m_render = nullptr;
            return;
        }
        // this is the context handed back to requestRepaint, which casts it to the widget.
        m_api.render_context_set_update_callback(m_render, &requestRepaint, this);
    }

    ~MpvSwWidget() override
    {
        // The context is freed before the surface unregisters; if the backend object is gone, the
        // QPointer is null and neither call reaches it.
        releaseRenderer();
        if (m_backend)
            m_backend->removeSurface(this);
    }

    void releaseRenderer() override
    {
        // The null check lets this run twice, once at the backend's request and again from the
        // destructor, freeing the context once.
        if (!m_render)
            return;
        // The backend hears the renderer is inactive before the context is freed.
        if (m_backend)
            m_backend->setRendererActive(false);
        m_api.render_context_free(m_render);
        m_render = nullptr;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!m_render || width() <= 0 || height() <= 0) {
            painter.fillRect(rect(), Qt::black);
            return;
        }
        // The image is reallocated only when the widget's size changes; its bytesPerLine goes to
        // libmpv as the stride, so rows land at the image's own spacing.
        if (m_frame.size() != size())
            m_frame = QImage(size(), QImage::Format_RGBX8888);
        // The software renderer takes width and height as two ints.
        int frameSize[2] = {m_frame.width(), m_frame.height()};
        size_t stride = size_t(m_frame.bytesPerLine());
        // A zero here tells libmpv not to wait for the frame's display time, so a paint does not
        // hold the GUI thread.
        int noWait = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SW_SIZE, frameSize},
            {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>("rgb0")},
            {MPV_RENDER_PARAM_SW_STRIDE, &stride},
            {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &noWait},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        // A failed render leaves a black frame rather than whatever the image held, which after a
        // reallocation is uninitialised.
        if (m_api.render_context_render(m_render, params) < 0)
            m_frame.fill(Qt::black);
        painter.drawImage(0, 0, m_frame);
    }

    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        // Only a widget that has a render context reports itself active; hideEvent reports
        // inactive under the same condition.
        if (m_backend && m_render)
            m_backend->setRendererActive(true);
    }

    void hideEvent(QHideEvent *event) override
    {
        QWidget::hideEvent(event);
        if (m_backend && m_render)
            m_backend->setRendererActive(false);
    }

private:
    // Becomes null if the backend object is destroyed first, which every use checks.
    QPointer<MpvBackend> m_backend;
    const MpvLibrary &m_api;
    mpv_render_context *m_render = nullptr;
    QImage m_frame;
};

} // namespace

QWidget *createMpvVideoWidget(MpvBackend *backend, QWidget *parent)
{
    if (threadedOpenGlAvailable()) {
        // The container widget takes ownership of the OpenGL window and places it in the widget
        // tree.
        QWidget *container = QWidget::createWindowContainer(createMpvGlWindow(backend), parent);
        container->setAttribute(Qt::WA_NativeWindow);
        return container;
    }
    return new MpvSwWidget(backend, parent);
}

QWidget *createBlankVideoWidget(QWidget *parent)
{
    // With autoFillBackground on, Qt paints the black Window colour itself, so the widget needs no
    // paint code.
    auto *blank = new QWidget(parent);
    blank->setAutoFillBackground(true);
    QPalette palette = blank->palette();
    palette.setColor(QPalette::Window, Qt::black);
    blank->setPalette(palette);
    return blank;
}
