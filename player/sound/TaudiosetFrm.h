#pragma once

#include "shell/PlayerWindows.h"

#include <QWidget>

class QCheckBox;
class QSlider;

class TaudiosetFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TaudiosetFrm(QWidget *parent = nullptr);

    void wire(const PlayerWindows &windows) { m_windows = windows; }

    // Channel mode (-1 left only, 0 stereo, 1 right only) and the master output's mute.
    QSlider *TrackBar2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;

private:
    void CheckBox1Click();

    PlayerWindows m_windows;
};
