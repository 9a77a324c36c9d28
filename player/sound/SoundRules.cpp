/*
 * Turns what the sound windows' sliders and buttons ask for into plain answers: which command an
 * engine kind gets, the label text, and where a window docks or drops. No function keeps state.
 * Each one returns a value or a small struct that the calling window applies, so they can be
 * called in any order.
 */
#include "SoundRules.h"

#include "playback/MediaKind.h"

#include <QtGlobal>

#include <cmath>

namespace SoundRules {

// For the MCI kind, maximum 50 and position 20 give right 70 and left 30. For the Windows Media
// kind, position -25 of 50 gives balance -50. Other kinds, or a zero maximum, get only the label.
BalanceCommand balanceCommand(int engineKind, int position, int maximum)
{
    BalanceCommand command;
    command.label = balanceLabel(position);
    if (engineKind == ekMci) {
        command.target = BalanceCommand::MciChannelVolumes;
        command.rightVolume = maximum + position;
        command.leftVolume = maximum - position;
    } else if (engineKind == ekWmp && maximum != 0) {
        command.target = BalanceCommand::WmpBalance;
        command.balance = position * 100 / maximum; // truncates toward zero, as C++ does
    }
    return command;
}

QString balanceLabel(int position)
{
    if (position > 0)
        return QStringLiteral("平衡:偏右");
    if (position < 0)
        return QStringLiteral("平衡:偏左");
    return QStringLiteral("平衡:均衡");
}

bool isChannelMode(int mode)
{
    return mode >= -1 && mode <= 1;
}

bool engineTakesChannelModes(int engineKind)
{
    return engineKind == ekWmp || engineKind == ekReal || engineKind == ekMci;
}

QString channelLabel(int mode)
{
    if (mode < 0)
        return QStringLiteral("声道:左声道");
    if (mode > 0)
        return QStringLiteral("声道:右声道");
    return QStringLiteral("声道:立体声");
}

int mciSourceRequest(int mode)
{
    switch (mode) {
    case -1:
        return 8;
    case 0:
        return 10;
    case 1:
        return 9;
    default:
        return 0;
    }
}

LoopSetting loopFromSlider(int position)
{
    LoopSetting setting;
    // Position 0 becomes 1 play. Position 4 or more becomes EndlessLoopCount, which loopLabel and
    // loopSliderPosition both treat as "endless" because it is at least 4.
    setting.loopCount = position < 4 ? qMax(position, 1) : EndlessLoopCount;
    setting.label = loopLabel(setting.loopCount);
    return setting;
}

int loopSliderPosition(int loopCount)
{
    return qBound(1, loopCount, 4);
}

QString loopLabel(int loopCount)
{
    return QStringLiteral("播放次数:") +
           (loopCount >= 4 ? QStringLiteral("无数次") : QString::number(loopCount));
}

SpeedCommand speedCommand(int engineKind, int position)
{
    SpeedCommand command;
    command.label = speedLabel(position);
    if (engineKind == ekWmp) {
        command.target = SpeedCommand::WmpRate;
        command.rate = speedRate(position);
    } else if (engineKind == ekMci) {
        command.target = SpeedCommand::MciSpeed;
        // Position 7 gives 700. Position 0 would give 0, which is raised to SlowestRate's 10
        // thousandths.
        command.thousandths = qMax(position * 100, int(SlowestRate * 1000));
    }
    return command;
}

double speedRate(int position)
{
    // The engine takes the rate in single precision, so 0.7 arrives as 0.69999999.
    const float rate = float(position) / 10.0f;
    return qMax(double(rate), SlowestRate);
}

QString speedLabel(int position)
{
    if (position > 10)
        return QStringLiteral("播放速度:偏快");
    if (position < 10)
        return QStringLiteral("播放速度:偏慢");
    return QStringLiteral("播放速度:适中");
}

int speedPosition(double rate)
{
    // NaN or an infinite rate falls back to the normal-speed position.
    if (!std::isfinite(rate))
        return 10;
    // 0.69999999 × 10 rounds to 7 rather than truncating to 6. A rate of 3.0 clamps to 20.
    return qBound(0, int(std::lround(rate * 10.0)), 20);
}

int speedPositionOnShow(int engineKind, double wmpRate, bool playDown, bool fastDown, int current)
{
    if (engineKind == ekWmp)
        return speedPosition(wmpRate);
    if (engineKind == ekMci) {
        if (playDown)
            return 10;
        if (fastDown)
            return 20;
    }
    // Reached by the MCI kind with neither button down and by every other kind.
    return current;
}

QPoint dockPosition(const QRect &mainFrame)
{
    // A frame at top 100 with height 300 docks at y 401.
    return {mainFrame.left(), mainFrame.top() + mainFrame.height() + 1};
}

bool dropsOverMain(const QRect &windowClient, const QRect &mainClient)
{
    const QPoint origin = windowClient.topLeft();
    const int w = windowClient.width();
    const int h = windowClient.height();
    // The far corners are the origin plus the full width and height, so each lies one pixel past
    // QRect's right() or bottom().
    for (const QPoint corner : {origin, origin + QPoint(w, 0), origin + QPoint(0, h),
                                origin + QPoint(w, h)})
        if (mainClient.contains(corner))
            return true;
    return false;
}

} // namespace SoundRules
