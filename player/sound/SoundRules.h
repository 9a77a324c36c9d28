#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

// What the audio control and play settings windows decide, apart from the windows: which
// engine gets which value for a slider position, what the labels say, where the windows
// dock. The windows only apply these answers.
namespace SoundRules {

// Balance slider (-maximum..maximum).
struct BalanceCommand
{
    enum Target { Nothing, MciChannelVolumes, WmpBalance };
    Target target = Nothing;
    int rightVolume = 0; // set-audio request 4, 0..2 x maximum
    int leftVolume = 0;  // set-audio request 5
    int balance = 0;     // -100 (left) .. 100 (right)
    QString label;
};
BalanceCommand balanceCommand(int engineKind, int position, int maximum);
QString balanceLabel(int position);

// Channel modes: -1 left channel only, 0 stereo, 1 right channel only.
bool isChannelMode(int mode);
// Every engine kind plays through the same audio mix, so each takes the channel modes;
// only with no engine yet is there nothing to take them.
bool engineTakesChannelModes(int engineKind);
QString channelLabel(int mode);
// The set-audio source request for a mode: 8 left only, 10 stereo, 9 right only; 0 for a
// value that is no mode.
int mciSourceRequest(int mode);

// Repeat slider (1..4): 1 to 3 plays, 4 without end.
constexpr int EndlessLoopCount = 100;
struct LoopSetting
{
    int loopCount = 1;
    QString label;
};
LoopSetting loopFromSlider(int position);
int loopSliderPosition(int loopCount);
QString loopLabel(int loopCount);

// Speed slider (0..20, tenths of normal speed).
//
// The slowest rate the player hands an engine. Position 0 means rate 0, which the media
// library refuses (and which would stop the picture and sound without a word); its own
// lower bound, a hundredth of normal speed, is used instead.
constexpr double SlowestRate = 0.01;
struct SpeedCommand
{
    enum Target { Nothing, WmpRate, MciSpeed };
    Target target = Nothing;
    double rate = 1.0;     // for WmpRate, as the single-precision value the engine gets
    int thousandths = 1000; // for MciSpeed
    QString label;
};
SpeedCommand speedCommand(int engineKind, int position);
// The speed a slider position sets, as the Windows Media kind gets it.
double speedRate(int position);
QString speedLabel(int position);
// The slider position for a rate read back from an engine: the nearest one, so a rate that
// came back a hair below its tenth (0.7 in single precision) does not slip a position.
int speedPosition(double rate);
// Where the speed slider goes when the window is shown: the engine's rate for the Windows
// Media kind; 10 or 20 for the MCI kind when the play or the fast button is down; else
// where it stands.
int speedPositionOnShow(int engineKind, double wmpRate, bool playDown, bool fastDown,
                        int current);

// Docking under the main window: frame top-left for a main window frame.
QPoint dockPosition(const QRect &mainFrame);
// The drop rule of the title strip: true when a corner of the window (its client area's
// top-left, moved right by its width, down by its height, and both) lies over the main
// window's client area. Both rectangles in screen coordinates.
bool dropsOverMain(const QRect &windowClient, const QRect &mainClient);

} // namespace SoundRules
