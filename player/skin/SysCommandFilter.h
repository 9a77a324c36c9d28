#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// The minimize and maximize commands of the player's framed windows, taken over: minimizing a
// panel window hides the player to the tray, maximizing the video window switches full screen.
// Neither window keeps the state the window manager asked for.
//
// The window manager draws the frames here, so the commands arrive as window-state changes
// after the fact, and a click on the frame's caption icon never reaches the program (the
// title-strip button opens the main menu instead).
class SysCommandFilter : public QObject
{
    Q_OBJECT

public:
    explicit SysCommandFilter(QObject *parent = nullptr);

    void watchPanel(QWidget *window);
    void watchVideo(QWidget *window);

    std::function<void()> hideToTray;
    std::function<void()> toggleFullScreen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPointer<QWidget>> m_panels;
    QPointer<QWidget> m_video;
};
