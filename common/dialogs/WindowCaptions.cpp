#include "WindowCaptions.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

void WindowCaptions::trimForWindowManager()
{
    static WindowCaptions *filter = nullptr;
    if (filter)
        return;
    filter = new WindowCaptions(qApp);
    qApp->installEventFilter(filter);
    // Windows shown before now.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->windowHandle())
            window->windowHandle()->setTitle(shownCaption(window));
}

QString WindowCaptions::shownCaption(const QWidget *window)
{
    QString caption = window->windowTitle();
    qsizetype end = caption.size();
    while (end > 0 && caption.at(end - 1).isSpace())
        --end;
    caption.truncate(end);
    return caption;
}

bool WindowCaptions::eventFilter(QObject *watched, QEvent *event)
{
    // A caption set, and a native window made anew (changed flags make one), both hand Qt's
    // own caption to the window manager first; the trimmed one follows before it is drawn.
    const QEvent::Type type = event->type();
    if ((type == QEvent::WindowTitleChange || type == QEvent::Show) && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && widget->windowHandle()) {
            const QString caption = shownCaption(widget);
            if (widget->windowHandle()->title() != caption)
                widget->windowHandle()->setTitle(caption);
        }
    }
    return QObject::eventFilter(watched, event);
}
