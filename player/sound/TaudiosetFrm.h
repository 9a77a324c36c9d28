#pragma once

#include "SoundPanel.h"
#include "interfaces/AudioWindowInterface.h"

class QCheckBox;
class QLabel;
class QSlider;

// The audio control window: balance and channel mode of the engine playing now, and the
// master output's mute. Docks under the main window.
//
// Only the user moving the channel slider asks the engine for a channel mode: the program
// setting the slider (showing the window, the main window's channel button) goes through
// showChannelMode, which sends nothing and shows no message.
class TaudiosetFrm : public SoundPanel, public AudioWindowInterface
{
    Q_OBJECT
public:
    explicit TaudiosetFrm(QWidget *parent = nullptr);

    void FormShow() override;

    // AudioWindowInterface, for the main window.
    QWidget *audioWidget() override { return this; }
    // The slider and its label show a mode that is in force already.
    void showChannelMode(int mode) override;
    // The mute box shows the mixer's state, without writing it back.
    void showMute(bool muted) override;

    // Handlers.
    void TrackBar1Change();
    void TrackBar2Change();
    void CheckBox1Click();

    // Applies a channel mode (-1, 0, 1) to the current engine; other values do nothing.
    void SetChannelMode(int mode);
    // A set-audio request to the MCI engine (4 right volume, 5 left volume, 8 left only,
    // 9 right only, 10 stereo), through SendMciCommand.
    QString SetMciAudio(int request, int value);

    QLabel *Label1 = nullptr;
    QSlider *TrackBar1 = nullptr;
    QLabel *Label2 = nullptr;
    QSlider *TrackBar2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *Label3 = nullptr;
};
