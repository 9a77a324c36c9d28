#pragma once

class QWidget;

// What the main window asks of the audio control window: it shows the sound state that the
// main window's own commands change. TaudiosetFrm implements it.
class AudioWindowInterface
{
public:
    virtual QWidget *audioWidget() = 0;
    // The master output's mute (CheckBox1).
    virtual void showMute(bool muted) = 0;
    // The channel mode: -1 left only, 0 stereo, 1 right only (TrackBar2).
    virtual void showChannelMode(int mode) = 0;

protected:
    ~AudioWindowInterface() = default;
};
