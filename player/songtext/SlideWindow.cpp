#include "SlideWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVariantAnimation>
#include <QWidget>

namespace {

const char *const AnimationName = "velmarisSlide";

QVariantAnimation *runningSlide(const QWidget *window)
{
    return window->findChild<QVariantAnimation *>(QLatin1String(AnimationName),
                                                  Qt::FindDirectChildrenOnly);
}

} // namespace

namespace Slide {

QRect desktopArea()
{
    QRect area;
    for (QScreen *screen : QGuiApplication::screens())
        area = area.united(screen->availableGeometry());
    return area;
}

QPoint restingPosition(const QRect &desktop, const QSize &window)
{
    const QPoint start = startPosition(desktop, window);
    return {start.x(), start.y() - window.height()};
}

QPoint startPosition(const QRect &desktop, const QSize &window)
{
    const int right = desktop.x() + desktop.width();
    const int bottom = desktop.y() + desktop.height();
    return {right - window.width() - 2, bottom - 32};
}

int hiddenTop(const QRect &desktop)
{
    return desktop.y() + desktop.height() - 3;
}

bool isSliding(const QWidget *window)
{
    const QVariantAnimation *animation = runningSlide(window);
    return animation && animation->state() == QAbstractAnimation::Running;
}

} // namespace Slide

void SlideWindow(QWidget *window, bool in)
{
    if (!window)
        return;
    // A slide already under way gives way to this one; the window goes on from where it is
    // instead of jumping back to the start of the path.
    bool resumed = false;
    if (QVariantAnimation *previous = runningSlide(window)) {
        resumed = previous->state() == QAbstractAnimation::Running;
        previous->stop();
        delete previous;
    }

    const QRect desktop = Slide::desktopArea();
    const bool wasVisible = window->isVisible();
    if (in && !wasVisible) {
        // The window frame is known only once the window is shown; show it at the start of
        // the path first, then measure the path with the frame.
        window->move(Slide::startPosition(desktop, window->frameGeometry().size()));
        window->show();
    } else if (!in && !wasVisible) {
        return;
    }
    const QSize size = window->frameGeometry().size();
    const QPoint rest = Slide::restingPosition(desktop, size);
    const QPoint start = Slide::startPosition(desktop, size);
    const int fromTop = resumed && wasVisible ? window->y() : (in ? start.y() : rest.y());
    const int toTop = in ? rest.y() : Slide::hiddenTop(desktop);
    window->move(rest.x(), fromTop);

    auto *animation = new QVariantAnimation(window);
    animation->setObjectName(QLatin1String(AnimationName));
    animation->setStartValue(fromTop);
    animation->setEndValue(toTop);
    // The fixed length applies to the whole path; a slide that resumes part way through
    // takes the matching share of it.
    const int path = qAbs((in ? start.y() : Slide::hiddenTop(desktop)) - rest.y());
    const int left = qAbs(toTop - fromTop);
    animation->setDuration(path > 0 ? qMax(1, Slide::DurationMs * left / path) : 1);
    const int x = rest.x();
    QPointer<QWidget> target(window);
    QObject::connect(animation, &QVariantAnimation::valueChanged, window,
                     [target, x](const QVariant &top) {
                         if (target)
                             target->move(x, top.toInt());
                     });
    if (!in) {
        QObject::connect(animation, &QVariantAnimation::finished, window, [target] {
            if (target)
                target->hide();
        });
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
