#include "MpvVideoWidgets.h"

#include "EngineLog.h"
#include "MpvBackend.h"
#include "MpvRenderSurface.h"

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPointer>

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

namespace {

void *glProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

bool openGlUsable()
{
    static const bool usable = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return false;
        QOpenGLContext probe;
        return probe.create();
    }();
    return usable;
}

// Frames are announced on a libmpv thread; the widget repaints on the GUI thread.
void requestRepaint(void *context)
{
    QMetaObject::invokeMethod(static_cast<QWidget *>(context), qOverload<>(&QWidget::update),
                              Qt::QueuedConnection);
}

class MpvGlWidget : public QOpenGLWidget, public MpvRenderSurface
{
public:
    MpvGlWidget(MpvBackend *backend, QWidget *parent) : QOpenGLWidget(parent), m_backend(backend)
    {
        backend->addSurface(this);
    }

    ~MpvGlWidget() override
    {
        releaseRenderer();
        if (m_backend)
            m_backend->removeSurface(this);
    }

    void releaseRenderer() override
    {
        if (!m_render)
            return;
        if (m_backend)
            m_backend->setRendererActive(false);
        makeCurrent();
        mpv_render_context_free(m_render);
        m_render = nullptr;
        doneCurrent();
    }

protected:
    void initializeGL() override
    {
        if (!m_backend || m_render)
            return;
        mpv_opengl_init_params glInit{&glProcAddress, nullptr};
        int advanced = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
            {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (mpv_render_context_create(&m_render, m_backend->handle(), params) < 0) {
            qCWarning(lcEngine) << "OpenGL render context refused";
            m_render = nullptr;
            return;
        }
        mpv_render_context_set_update_callback(m_render, &requestRepaint, this);
        // Qt destroys this context when the widget moves to another top-level window (full
        // screen); the render context must go first, and comes back in initializeGL.
        connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
                [this] { releaseRenderer(); }, Qt::DirectConnection);
        if (m_backend)
            m_backend->setRendererActive(isVisible());
    }

    void paintGL() override
    {
        if (!m_render)
            return;
        const qreal ratio = devicePixelRatioF();
        mpv_opengl_fbo fbo{int(defaultFramebufferObject()), int(width() * ratio),
                           int(height() * ratio), 0};
        int flipY = 1;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context_render(m_render, params);
    }

    void showEvent(QShowEvent *event) override
    {
        QOpenGLWidget::showEvent(event);
        if (m_backend && m_render)
            m_backend->setRendererActive(true);
    }

    void hideEvent(QHideEvent *event) override
    {
        QOpenGLWidget::hideEvent(event);
        if (m_backend && m_render)
            m_backend->setRendererActive(false);
    }

private:
    QPointer<MpvBackend> m_backend;
    mpv_render_context *m_render = nullptr;
};

class MpvSwWidget : public QWidget, public MpvRenderSurface
{
public:
    MpvSwWidget(MpvBackend *backend, QWidget *parent) : QWidget(parent), m_backend(backend)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        backend->addSurface(this);
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (mpv_render_context_create(&m_render, backend->handle(), params) < 0) {
            qCWarning(lcEngine) << "software render context refused";
            m_render = nullptr;
            return;
        }
        mpv_render_context_set_update_callback(m_render, &requestRepaint, this);
    }

    ~MpvSwWidget() override
    {
        releaseRenderer();
        if (m_backend)
            m_backend->removeSurface(this);
    }

    void releaseRenderer() override
    {
        if (!m_render)
            return;
        if (m_backend)
            m_backend->setRendererActive(false);
        mpv_render_context_free(m_render);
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
        if (m_frame.size() != size())
            m_frame = QImage(size(), QImage::Format_RGBX8888);
        int frameSize[2] = {m_frame.width(), m_frame.height()};
        size_t stride = size_t(m_frame.bytesPerLine());
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SW_SIZE, frameSize},
            {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>("rgb0")},
            {MPV_RENDER_PARAM_SW_STRIDE, &stride},
            {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (mpv_render_context_render(m_render, params) < 0)
            m_frame.fill(Qt::black);
        painter.drawImage(0, 0, m_frame);
    }

    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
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
    QPointer<MpvBackend> m_backend;
    mpv_render_context *m_render = nullptr;
    QImage m_frame;
};

} // namespace

QWidget *createMpvVideoWidget(MpvBackend *backend, QWidget *parent)
{
    if (openGlUsable())
        return new MpvGlWidget(backend, parent);
    return new MpvSwWidget(backend, parent);
}

QWidget *createBlankVideoWidget(QWidget *parent)
{
    auto *blank = new QWidget(parent);
    blank->setAutoFillBackground(true);
    QPalette palette = blank->palette();
    palette.setColor(QPalette::Window, Qt::black);
    blank->setPalette(palette);
    return blank;
}
