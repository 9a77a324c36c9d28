#pragma once

#include <QObject>

class QWidget;

// The window manager gets each window's caption without its trailing blanks. The captions
// keep the blanks the player pads them with (the program reads them back as they were set),
// but a window manager draws the blanks too and shortens the visible text to make room for
// them ("Velmaris<测…" on a narrow frame).
class WindowCaptions : public QObject
{
public:
    // Watches every window of the application from now on.
    static void trimForWindowManager();
    // The caption the window manager is given for a window.
    static QString shownCaption(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
