#pragma once

#include <QPointer>
#include <QWidget>

class PlaybackController;

// The full-screen window of the MCI engine: borderless, black, covering the screen. The
// picture moves into it and back (PlaybackController::MoveMciVideo).
class TScrFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TScrFrm(QWidget *parent = nullptr);

    // Wired by PlaybackController::attachWindows.
    void wire(PlaybackController *controller) { m_controller = controller; }
    // The window a left click brings to the front (the main window).
    void setMainWindow(QWidget *window) { m_mainWindow = window; }

    // Whether the last left click brought the main window to the front.
    bool MainRaised = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    PlaybackController *m_controller = nullptr;
    QPointer<QWidget> m_mainWindow;
};
