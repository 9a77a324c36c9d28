#pragma once

#include "interfaces/AudioWindowInterface.h"

#include <QWidget>

class QCheckBox;
class MainWindowInterface;
class QSlider;

// The audio control window: channel mode and mute of the master output.
class TaudiosetFrm : public QWidget, public AudioWindowInterface
{
    Q_OBJECT
public:
    explicit TaudiosetFrm(QWidget *parent = nullptr);

    // Start-up wiring: the main window, whose mixer the mute switches.
    void wire(MainWindowInterface *main) { m_main = main; }

    // AudioWindowInterface, for the main window.
    QWidget *audioWidget() override { return this; }
    void showMute(bool muted) override;
    void showChannelMode(int mode) override;

    // Channel mode (-1 left only, 0 stereo, 1 right only) and the master output's mute.
    QSlider *TrackBar2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;

private:
    void CheckBox1Click();

    MainWindowInterface *m_main = nullptr;
};
