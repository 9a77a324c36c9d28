#include "MpvVideoWidgets.h"

#include "EngineLog.h"
#include "MpvBackend.h"
#include "MpvLibrary.h"
#include "MpvRenderSurface.h"

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <mpv/render_gl.h>

#include <memory>

namespace {

void *glProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

// An OpenGL context for the picture, or none where OpenGL cannot be had. Offscreen runs have
// no OpenGL at all, and asking for it there only produces warnings.
std::unique_ptr<QOpenGLContext> openGlContext()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return nullptr;
    auto context = std::make_unique<QOpenGLContext>();
    if (!context->create())
        return nullptr;
    return context;
}

// Frames are announced on a libmpv thread; the widget repaints on the GUI thread.
void requestRepaint(void *context)
{
    QMetaObject::invokeMethod(static_cast<QWidget *>(context), qOverload<>(&QWidget::update),
                              Qt::QueuedConnection);
}

// The picture through OpenGL, drawn straight into a native child window. A QOpenGLWidget
// would be simpler, but Qt then composes every frame once more into its top-level window:
// measured under Xvfb with a software OpenGL, that alone cost as much CPU as drawing the
// picture itself.
class MpvGlWindow : public QWindow, public MpvRenderSurface
{
public:
    MpvGlWindow(MpvBackend *backend, std::unique_ptr<QOpenGLContext> context)
        : m_backend(backend), m_api(backend->api()), m_context(std::move(context))
    {
        setSurfaceType(QSurface::OpenGLSurface);
        // Clicks and keys belong to the widgets around the picture (menus, Esc).
        setFlag(Qt::WindowTransparentForInput);
        backend->addSurface(this);
    }

    ~MpvGlWindow() override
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
        m_context->makeCurrent(this);
        m_api.render_context_free(m_render);
        m_render = nullptr;
        m_context->doneCurrent();
    }

protected:
    void exposeEvent(QExposeEvent *) override
    {
        if (!isExposed()) {
            if (m_backend && m_render)
                m_backend->setRendererActive(false);
            return;
        }
        if (!m_render)
            createRenderer();
        if (m_backend && m_render)
            m_backend->setRendererActive(true);
        render();
    }

private:
    void createRenderer()
    {
        if (!m_backend || !m_context->makeCurrent(this)) {
            qCWarning(lcEngine) << "no OpenGL context for the picture";
            return;
        }
        mpv_opengl_init_params glInit{&glProcAddress, nullptr};
        int advanced = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
            {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (m_api.render_context_create(&m_render, m_backend->handle(), params) < 0) {
            qCWarning(lcEngine) << "OpenGL render context refused";
            m_render = nullptr;
        } else {
            m_api.render_context_set_update_callback(m_render, &MpvGlWindow::frameReady, this);
        }
        m_context->doneCurrent();
    }

    // A frame is announced on a libmpv thread; it is drawn on the GUI thread.
    static void frameReady(void *window)
    {
        auto *self = static_cast<MpvGlWindow *>(window);
        QMetaObject::invokeMethod(
            self, [self] { self->render(); }, Qt::QueuedConnection);
    }

    void render()
    {
        if (!m_render || !isExposed() || !m_context->makeCurrent(this))
            return;
        const qreal ratio = devicePixelRatio();
        mpv_opengl_fbo fbo{int(m_context->defaultFramebufferObject()), int(width() * ratio),
                           int(height() * ratio), 0};
        int flipY = 1;
        int noWait = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &noWait},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        m_api.render_context_render(m_render, params);
        m_context->swapBuffers(this);
        m_api.render_context_report_swap(m_render);
    }

    QPointer<MpvBackend> m_backend;
    const MpvLibrary &m_api;
    std::unique_ptr<QOpenGLContext> m_context;
    mpv_render_context *m_render = nullptr;
};

class MpvSwWidget : public QWidget, public MpvRenderSurface
{
public:
    MpvSwWidget(MpvBackend *backend, QWidget *parent)
        : QWidget(parent), m_backend(backend), m_api(backend->api())
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        backend->addSurface(this);
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (m_api.render_context_create(&m_render, backend->handle(), params) < 0) {
            qCWarning(lcEngine) << "software render context refused";
            m_render = nullptr;
            return;
        }
        m_api.render_context_set_update_callback(m_render, &requestRepaint, this);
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
        if (m_frame.size() != size())
            m_frame = QImage(size(), QImage::Format_RGBX8888);
        int frameSize[2] = {m_frame.width(), m_frame.height()};
        size_t stride = size_t(m_frame.bytesPerLine());
        int noWait = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SW_SIZE, frameSize},
            {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>("rgb0")},
            {MPV_RENDER_PARAM_SW_STRIDE, &stride},
            {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &noWait},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (m_api.render_context_render(m_render, params) < 0)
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
    const MpvLibrary &m_api;
    mpv_render_context *m_render = nullptr;
    QImage m_frame;
};

} // namespace

QWidget *createMpvVideoWidget(MpvBackend *backend, QWidget *parent)
{
    if (std::unique_ptr<QOpenGLContext> context = openGlContext()) {
        QWidget *container =
            QWidget::createWindowContainer(new MpvGlWindow(backend, std::move(context)), parent);
        container->setAttribute(Qt::WA_NativeWindow);
        return container;
    }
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
