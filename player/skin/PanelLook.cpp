#include "PanelLook.h"

#include <QFrame>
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

void PanelLook::setFramed(QWidget *window, bool framed, Frame frame)
{
    QWidget *strip = window->findChild<QWidget *>(QStringLiteral("Panel2"));
    auto *body = window->findChild<QFrame *>(QStringLiteral("Panel1"));
    if (QLabel *picture = image(window))
        picture->setVisible(!framed);
    if (body) {
        body->setFrameShape(framed ? QFrame::NoFrame : QFrame::Panel);
        body->setFrameShadow(QFrame::Raised);
        body->setLineWidth(framed ? 0 : 2);
    }

    if (strip && body && !window->layout()) {
        const bool stripShown = !strip->isHidden();
        if (framed && stripShown) {
            window->setProperty(BuiltInBodyTop, body->y());
            window->setProperty(BuiltInHeight, window->height());
            body->move(body->x(), body->y() - strip->height());
            window->setFixedHeight(window->height() - strip->height());
        } else if (!framed && !stripShown && window->property(BuiltInHeight).isValid()) {
            body->move(body->x(), window->property(BuiltInBodyTop).toInt());
            window->setFixedHeight(window->property(BuiltInHeight).toInt());
        }
    }
    if (strip)
        strip->setVisible(!framed);

    const Qt::WindowFlags wanted = flagsFor(framed, frame);
    if (window->windowFlags() != wanted) {
        // Changing the flags makes a new native window and hides the old one.
        const bool shown = window->isVisible();
        const QPoint at = window->pos();
        window->setWindowFlags(wanted);
        window->move(at);
        if (shown)
            window->show();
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
