#pragma once

#include "shell/PlayerWindows.h"

#include <QWidget>

// The full-screen window of the MCI engine: borderless, black, covering the screen. The
// picture moves into it and back (PlaybackController::MoveMciVideo).
class TScrFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TScrFrm(QWidget *parent = nullptr);

    void wire(const PlayerWindows &windows) { m_windows = windows; }

    // Whether the last left click brought the main window to the front.
    bool MainRaised = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    PlayerWindows m_windows;
};
