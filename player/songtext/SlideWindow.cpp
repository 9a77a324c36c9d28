#include "SlideWindow.h"

#include "ScreenPlacement.h"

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
    return {right - window.width() - 2, bottom};
}

int hiddenTop(const QRect &desktop)
{
    return desktop.y() + desktop.height();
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
        // The window manager's frame is known only a moment after the window shows: until
        // then the path is measured, and the window placed, with the frame it is expected
        // to get.
        ScreenPlacement::moveFrameTo(
            window, Slide::startPosition(desktop, ScreenPlacement::expectedFrame(window).size()));
        window->show();
    } else if (!in && !wasVisible) {
        return;
    }
    const QSize size = ScreenPlacement::expectedFrame(window).size();
    const QPoint rest = Slide::restingPosition(desktop, size);
    const QPoint start = Slide::startPosition(desktop, size);
    const int fromTop = resumed && wasVisible ? ScreenPlacement::expectedFrame(window).y()
                                              : (in ? start.y() : rest.y());
    const int toTop = in ? rest.y() : Slide::hiddenTop(desktop);
    ScreenPlacement::moveFrameTo(window, {rest.x(), fromTop});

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
                             ScreenPlacement::moveFrameTo(target, {x, top.toInt()});
                     });
    if (in) {
        // The frame read while rising may differ from the one expected at the start: the
        // window comes to rest by the frame it has.
        QObject::connect(animation, &QVariantAnimation::finished, window, [target, desktop] {
            if (!target)
                return;
            const QPoint rest = Slide::restingPosition(
                desktop, ScreenPlacement::expectedFrame(target).size());
            if (ScreenPlacement::expectedFrame(target).topLeft() != rest)
                ScreenPlacement::moveFrameTo(target, rest);
        });
    } else {
        QObject::connect(animation, &QVariantAnimation::finished, window, [target] {
            if (target)
                target->hide();
        });
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
