#include "MpvGlWindow.h"

#include "EngineLog.h"
#include "KeptThreads.h"
#include "MpvBackend.h"
#include "MpvLibrary.h"
#include "MpvRenderSurface.h"

#include <QExposeEvent>
#include <QGuiApplication>
#include <QMutex>
#include <QOpenGLContext>
#include <QPointer>
#include <QThread>
#include <QWindow>

#include <mpv/render_gl.h>

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <atomic>
#include <memory>

namespace {

// Set on a drawing thread when the driver refused a context: later pictures use the software
// renderer, and this one stays black.
std::atomic<bool> openGlRefused{false};

// Qt answers whether OpenGL works on other threads by making and using a context of its own,
// as slow as the driver's first context; asked on the worker that loads the driver.
enum class Threaded { NotAsked, Yes, No };
std::atomic<Threaded> openGlThreaded{Threaded::NotAsked};

void *glProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

// Where the next frame goes: written on the window thread, read on the drawing thread.
struct Target
{
    int width = 0;
    int height = 0;
    bool exposed = false;
};

// Lives on the drawing thread: everything it does with libmpv's render context and OpenGL
// happens there, as OpenGL asks.
class GlPainter : public QObject
{
public:
    GlPainter(const MpvLibrary &api, QWindow *window) : m_api(api), m_window(window) {}

    void setTarget(const Target &target)
    {
        QMutexLocker lock(&m_targetLock);
        m_target = target;
    }

    // On the drawing thread, which makes the context too: with a software driver that alone
    // starts the driver's threads and takes tens of milliseconds. Whether libmpv accepted it.
    bool create(mpv_handle *mpv)
    {
        m_context = std::make_unique<QOpenGLContext>();
        if (!m_context->create()) {
            qCWarning(lcEngine) << "no OpenGL context for the picture";
            openGlRefused = true;
            m_context.reset();
            return false;
        }
        if (!m_context->makeCurrent(m_window)) {
            qCWarning(lcEngine) << "no OpenGL context for the picture";
            return false;
        }
        mpv_opengl_init_params glInit{&glProcAddress, nullptr};
        int advanced = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
            {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (m_api.render_context_create(&m_render, mpv, params) < 0) {
            qCWarning(lcEngine) << "OpenGL render context refused";
            m_render = nullptr;
        } else {
            m_api.render_context_set_update_callback(m_render, &GlPainter::frameReady, this);
        }
        m_context->doneCurrent();
        return m_render != nullptr;
    }

    // Asks for a frame from any thread; requests already waiting are one frame.
    void requestFrame()
    {
        if (!m_frameWaiting.exchange(true))
            QMetaObject::invokeMethod(this, [this] { draw(); }, Qt::QueuedConnection);
    }

    // On the drawing thread: after this, libmpv no longer calls back.
    void release()
    {
        if (!m_render || !m_context)
            return;
        m_context->makeCurrent(m_window);
        m_api.render_context_free(m_render);
        m_render = nullptr;
        m_context->doneCurrent();
    }

    // On the drawing thread, last: the context goes with the thread it belongs to.
    void finish()
    {
        release();
        m_context.reset();
    }

private:
    // Called by libmpv on a thread of its own.
    static void frameReady(void *painter) { static_cast<GlPainter *>(painter)->requestFrame(); }

    void draw()
    {
        m_frameWaiting = false;
        Target target;
        {
            QMutexLocker lock(&m_targetLock);
            target = m_target;
        }
        if (!m_render || !target.exposed || !m_context || !m_context->makeCurrent(m_window))
            return;
        mpv_opengl_fbo fbo{int(m_context->defaultFramebufferObject()), target.width,
                           target.height, 0};
        int flipY = 1;
        // The frame is drawn when libmpv announces it, not early with a wait in here.
        int noWait = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &noWait},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        m_api.render_context_render(m_render, params);
        m_context->swapBuffers(m_window);
        m_api.render_context_report_swap(m_render);
    }

    const MpvLibrary &m_api;
    QWindow *m_window;
    std::unique_ptr<QOpenGLContext> m_context;
    mpv_render_context *m_render = nullptr;
    std::atomic<bool> m_frameWaiting{false};
    QMutex m_targetLock;
    Target m_target;
};

// The picture drawn straight into a native child window. A QOpenGLWidget would be simpler,
// but Qt then composes every frame once more into its top-level window: measured under Xvfb
// with a software OpenGL, that alone cost as much CPU as drawing the picture itself.
class MpvGlWindow : public QWindow, public MpvRenderSurface
{
public:
    explicit MpvGlWindow(MpvBackend *backend)
        : m_backend(backend), m_painter(new GlPainter(backend->api(), this))
    {
        setSurfaceType(QSurface::OpenGLSurface);
        // Clicks and keys belong to the widgets around the picture (menus, Esc).
        setFlag(Qt::WindowTransparentForInput);
        backend->addSurface(this);
        m_drawing.setObjectName(QStringLiteral("picture"));
        m_painter->moveToThread(&m_drawing);
        m_drawing.start();
    }

    ~MpvGlWindow() override
    {
        releaseRenderer();
        QMetaObject::invokeMethod(
            m_painter, [painter = m_painter] { painter->finish(); },
            Qt::BlockingQueuedConnection);
        m_drawing.quit();
        m_drawing.wait();
        delete m_painter;
        if (m_backend)
            m_backend->removeSurface(this);
    }

    // Waits for the drawing thread, which at most finishes the frame it is drawing: libmpv
    // must not call into a context whose player handle is about to go.
    void releaseRenderer() override
    {
        if (!m_created)
            return;
        m_created = false;
        m_ready = false;
        if (m_backend && m_active)
            m_backend->setRendererActive(false);
        m_active = false;
        QMetaObject::invokeMethod(
            m_painter, [painter = m_painter] { painter->release(); },
            Qt::BlockingQueuedConnection);
    }

protected:
    void exposeEvent(QExposeEvent *) override
    {
        const qreal ratio = devicePixelRatio();
        m_painter->setTarget({int(width() * ratio), int(height() * ratio), isExposed()});
        if (!isExposed()) {
            if (m_backend && m_active)
                m_backend->setRendererActive(false);
            m_active = false;
            return;
        }
        if (!m_backend)
            return;
        if (!m_created)
            create();
        else
            showPicture();
        m_painter->requestFrame();
    }

private:
    void create()
    {
        m_created = true;
        GlPainter *painter = m_painter;
        mpv_handle *mpv = m_backend->handle();
        // The answer comes back through this window's queue, dropped if the window has gone.
        QMetaObject::invokeMethod(painter, [this, painter, mpv] {
            if (painter->create(mpv))
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_ready = true;
                        showPicture();
                    },
                    Qt::QueuedConnection);
        });
    }

    void showPicture()
    {
        // libmpv's output opens when the picture is wanted, and fails without a context.
        if (!m_backend || !isExposed() || m_active || !m_ready)
            return;
        m_active = true;
        m_backend->setRendererActive(true);
        m_painter->requestFrame();
    }

    QPointer<MpvBackend> m_backend;
    QThread m_drawing;
    GlPainter *m_painter;
    bool m_created = false; // asked of the drawing thread, whatever it answered
    bool m_ready = false;   // the drawing thread has a render context
    bool m_active = false;  // the backend decodes pictures for this window
};

} // namespace

void warmOpenGl(QObject *context, std::function<void()> done)
{
    static bool warmed = false;
    if (warmed || QGuiApplication::platformName() != QLatin1String("xcb")) {
        done();
        return;
    }
    warmed = true;
    KeptThreads::start(
        [] {
            // A connection of this thread's own, kept: closing it would unload the driver
            // again. Asking for the framebuffer configurations is what loads it.
            static Display *display = XOpenDisplay(nullptr);
            if (!display)
                return;
            int count = 0;
            if (GLXFBConfig *configs = glXChooseFBConfig(display, DefaultScreen(display),
                                                         nullptr, &count))
                XFree(configs);
            openGlThreaded = QOpenGLContext::supportsThreadedOpenGL() ? Threaded::Yes
                                                                      : Threaded::No;
        },
        context, std::move(done));
}

bool threadedOpenGlAvailable()
{
    // Offscreen runs have no OpenGL at all, and asking for it there only produces warnings.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    if (openGlRefused)
        return false;
    const Threaded threaded = openGlThreaded;
    if (threaded != Threaded::NotAsked)
        return threaded == Threaded::Yes;
    return QOpenGLContext::supportsThreadedOpenGL();
}

QWindow *createMpvGlWindow(MpvBackend *backend)
{
    return new MpvGlWindow(backend);
}
