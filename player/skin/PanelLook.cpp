#include "PanelLook.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QLabel>
#include <QLayout>
#include <QVariant>
#include <QWidget>

namespace {

// The body's place and the window's size in the built-in look, kept while framed.
constexpr const char *BuiltInBodyTop = "velmarisBuiltInBodyTop";
constexpr const char *BuiltInHeight = "velmarisBuiltInHeight";

Qt::WindowFlags flagsFor(bool framed, PanelLook::Frame frame)
{
    if (!framed)
        return Qt::Window | Qt::FramelessWindowHint;
    const Qt::WindowFlags type =
        frame == PanelLook::Frame::Main ? Qt::WindowFlags(Qt::Window) : Qt::WindowFlags(Qt::Tool);
    Qt::WindowFlags flags = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (frame == PanelLook::Frame::Main)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

QLabel *image(const QWidget *window)
{
    return window->findChild<QLabel *>(QStringLiteral("Image1"));
}

} // namespace

namespace {

// Shows or hides the title strip. A window laid out by hand (no layout) moves its body up into
// the strip's place and shrinks by it, and back.
void layOutStrip(QWidget *window, bool shown)
{
    QWidget *strip = window->findChild<QWidget *>(QStringLiteral("Panel2"));
    auto *body = window->findChild<QFrame *>(QStringLiteral("Panel1"));
    if (!strip)
        return;
    if (body && !window->layout()) {
        const bool stripShown = !strip->isHidden();
        if (!shown && stripShown) {
            window->setProperty(BuiltInBodyTop, body->y());
            window->setProperty(BuiltInHeight, window->height());
            body->move(body->x(), body->y() - strip->height());
            window->setFixedHeight(window->height() - strip->height());
        } else if (shown && !stripShown && window->property(BuiltInHeight).isValid()) {
            body->move(body->x(), window->property(BuiltInBodyTop).toInt());
            window->setFixedHeight(window->property(BuiltInHeight).toInt());
        }
    }
    strip->setVisible(shown);
}

bool framedFlags(const QWidget *window)
{
    return !(window->windowFlags() & Qt::FramelessWindowHint);
}

// Without a window manager a window asked for a frame gets none, and with its title strip
// hidden nothing could move it: it keeps its strip, whose drag works without a window manager.
// Whether a frame came is known only some time after the window is mapped, when the window
// manager has reparented it (X11; other platforms always draw the frame).
class FrameArrival : public QObject
{
public:
    static constexpr int WaitMs = 700;
    static inline const QString Name = QStringLiteral("velmarisFrameArrival");

    static void watch(QWidget *window)
    {
        if (window->findChild<QObject *>(Name, Qt::FindDirectChildrenOnly))
            return;
        auto *watcher = new FrameArrival(window);
        watcher->setObjectName(Name);
        window->installEventFilter(watcher);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            QPointer<QWidget> window = static_cast<QWidget *>(watched);
            QTimer::singleShot(WaitMs, this, [window] { keepStripWithoutFrame(window); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;

    static void keepStripWithoutFrame(QWidget *window)
    {
        if (!window || !window->isVisible() || !framedFlags(window) || !window->windowHandle())
            return;
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        if (window->windowHandle()->frameMargins().isNull())
            layOutStrip(window, true);
    }
};

} // namespace

void PanelLook::setFramed(QWidget *window, bool framed, Frame frame)
{
    auto *body = window->findChild<QFrame *>(QStringLiteral("Panel1"));
    if (QLabel *picture = image(window))
        picture->setVisible(!framed);
    if (body) {
        body->setFrameShape(framed ? QFrame::NoFrame : QFrame::Panel);
        body->setFrameShadow(QFrame::Raised);
        body->setLineWidth(framed ? 0 : 2);
    }
    layOutStrip(window, !framed);
    if (framed)
        FrameArrival::watch(window);

    const Qt::WindowFlags wanted = flagsFor(framed, frame);
    if (window->windowFlags() != wanted) {
        // Changing the flags makes a new native window and hides the old one. The window's
        // outer top-left corner stays where it was: the frame's when it has one, else the
        // window's own. The native window knows its frame; the widget's copy of it may still
        // be the stand-in the window manager showed for a moment after the window was mapped,
        // and would put the window back by its client area, a title bar lower.
        const bool shown = window->isVisible();
        QWindow *native = window->windowHandle();
        const QPoint at = shown && native ? native->framePosition() : window->pos();
        window->setWindowFlags(wanted);
        window->move(at);
        if (shown) {
            window->show();
            // Once more on the new native window itself: the widget still counts the frame
            // the window had before (none, or the old one) in every move of its own.
            if (QWindow *created = window->windowHandle()) {
                if (framed)
                    created->setFramePosition(at);
                else
                    created->setPosition(at);
            }
        }
    }
}

void PanelLook::setBackground(QWidget *window, const QPixmap &picture, bool stretch)
{
    QLabel *label = image(window);
    if (!label)
        return;
    label->setScaledContents(stretch);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setPixmap(picture);
}

QPixmap PanelLook::background(const QWidget *window)
{
    const QLabel *label = image(window);
    return label ? label->pixmap() : QPixmap();
}

bool PanelLook::backgroundStretched(const QWidget *window)
{
    const QLabel *label = image(window);
    return label && label->hasScaledContents();
}
