/*
 * Checks the SoundRules functions directly, without windows: how a balance, speed or loop slider
 * position becomes a command for each engine kind and a label, how channel modes map to labels and
 * MCI requests, and where a window docks and when a dropped one snaps back. Balance and speed
 * commands carry a target naming the engine call that applies, and only the fields of that target
 * are compared.
 */
#include "playback/MediaKind.h"
#include "sound/SoundRules.h"

#include <gtest/gtest.h>

using namespace SoundRules;

namespace {

struct BalanceCase
{
    int engineKind;
    int position;
    BalanceCommand::Target target;
    // right and left are the expected MCI channel volumes, balance the expected Windows Media
    // value; the other target's fields are zero and ignored.
    int right, left, balance;
    const char *label;
};

class Balance : public ::testing::TestWithParam<BalanceCase>
{
};

TEST_P(Balance, SliderPositionToEngineAndLabel)
{
    const BalanceCase c = GetParam();
    // Every case passes 500 as the third argument; the positions used run from -500 to 499.
    const BalanceCommand command = balanceCommand(c.engineKind, c.position, 500);
    EXPECT_EQ(command.target, c.target);
    if (c.target == BalanceCommand::MciChannelVolumes) {
        EXPECT_EQ(command.rightVolume, c.right);
        EXPECT_EQ(command.leftVolume, c.left);
    }
    if (c.target == BalanceCommand::WmpBalance) {
        EXPECT_EQ(command.balance, c.balance);
    }
    EXPECT_EQ(command.label, QString::fromUtf8(c.label));
}

// The MCI cases fit right = 500 + position and left = 500 - position: 250 gives 750 and 250, -500
// gives 0 and 1000. The Windows Media cases fit position / 5 truncated toward zero: -10 gives -2,
// 499 gives 99. RealPlayer and no engine send nothing but still get a label, which follows only
// the sign of the position.
INSTANTIATE_TEST_SUITE_P(
    Engines, Balance,
    ::testing::Values(
        BalanceCase{ekMci, 250, BalanceCommand::MciChannelVolumes, 750, 250, 0, "平衡:偏右"},
        BalanceCase{ekMci, -500, BalanceCommand::MciChannelVolumes, 0, 1000, 0, "平衡:偏左"},
        BalanceCase{ekMci, 0, BalanceCommand::MciChannelVolumes, 500, 500, 0, "平衡:均衡"},
        BalanceCase{ekWmp, -500, BalanceCommand::WmpBalance, 0, 0, -100, "平衡:偏左"},
        BalanceCase{ekWmp, -10, BalanceCommand::WmpBalance, 0, 0, -2, "平衡:偏左"},
        BalanceCase{ekWmp, 499, BalanceCommand::WmpBalance, 0, 0, 99, "平衡:偏右"},
        BalanceCase{ekReal, 300, BalanceCommand::Nothing, 0, 0, 0, "平衡:偏右"},
        BalanceCase{ekNone, -50, BalanceCommand::Nothing, 0, 0, 0, "平衡:偏左"}));

TEST(ChannelModes, LabelsRequestsAndEngines)
{
    EXPECT_EQ(channelLabel(-1), QStringLiteral("声道:左声道"));
    EXPECT_EQ(channelLabel(0), QStringLiteral("声道:立体声"));
    EXPECT_EQ(channelLabel(1), QStringLiteral("声道:右声道"));
    // Modes -1, 0 and 1 map to MCI requests 8, 10 and 9; anything else, such as 2, gives request 0
    // and is not a channel mode.
    EXPECT_EQ(mciSourceRequest(-1), 8);
    EXPECT_EQ(mciSourceRequest(0), 10);
    EXPECT_EQ(mciSourceRequest(1), 9);
    EXPECT_EQ(mciSourceRequest(2), 0);
    EXPECT_FALSE(isChannelMode(2));
    // Each engine kind takes channel modes; only having no engine does not.
    for (const int kind : {ekWmp, ekReal, ekMci})
        EXPECT_TRUE(engineTakesChannelModes(kind)) << kind;
    EXPECT_FALSE(engineTakesChannelModes(ekNone));
}

TEST(LoopCount, SliderAndCountBothWays)
{
    struct Case
    {
        int position, loopCount;
        const char *label;
    };
    // Positions 1 to 3 are the loop count itself and position 4 stands for 100 loops; each case
    // also goes back from the count to the position and to the same label.
    for (const Case c : {Case{1, 1, "播放次数:1"}, Case{2, 2, "播放次数:2"},
                         Case{3, 3, "播放次数:3"}, Case{4, 100, "播放次数:无数次"}}) {
        const LoopSetting setting = loopFromSlider(c.position);
        EXPECT_EQ(setting.loopCount, c.loopCount) << c.position;
        EXPECT_EQ(setting.label, QString::fromUtf8(c.label)) << c.position;
        EXPECT_EQ(loopSliderPosition(setting.loopCount), c.position);
        EXPECT_EQ(loopLabel(setting.loopCount), setting.label);
    }
    EXPECT_EQ(loopSliderPosition(7), 4) << "any count of 4 or more is the endless position";
}

TEST(Speed, SliderPositionToEngineAndLabel)
{
    struct Case
    {
        int engineKind, position;
        SpeedCommand::Target target;
        double rate;
        int thousandths;
        const char *label;
    };
    // Windows Media rates are position / 10 (15 gives 1.5) except position 0, which gives
    // SlowestRate; MCI speeds are position × 100 thousandths (5 gives 500) except 0, which gives
    // 10; RealPlayer gets a label but no command.
    for (const Case c : {
             Case{ekWmp, 15, SpeedCommand::WmpRate, 1.5, 0, "播放速度:偏快"},
             Case{ekWmp, 10, SpeedCommand::WmpRate, 1.0, 0, "播放速度:适中"},
             Case{ekWmp, 0, SpeedCommand::WmpRate, SlowestRate, 0, "播放速度:偏慢"},
             Case{ekMci, 5, SpeedCommand::MciSpeed, 0, 500, "播放速度:偏慢"},
             Case{ekMci, 20, SpeedCommand::MciSpeed, 0, 2000, "播放速度:偏快"},
             Case{ekMci, 0, SpeedCommand::MciSpeed, 0, 10, "播放速度:偏慢"},
             Case{ekReal, 13, SpeedCommand::Nothing, 0, 0, "播放速度:偏快"},
         }) {
        const SpeedCommand command = speedCommand(c.engineKind, c.position);
        EXPECT_EQ(command.target, c.target) << c.engineKind << " at " << c.position;
        if (c.target == SpeedCommand::WmpRate) {
            EXPECT_FLOAT_EQ(float(command.rate), float(c.rate)) << c.position;
        }
        if (c.target == SpeedCommand::MciSpeed) {
            EXPECT_EQ(command.thousandths, c.thousandths) << c.position;
        }
        EXPECT_EQ(command.label, QString::fromUtf8(c.label)) << c.position;
        // Checked for every target, so MCI and RealPlayer commands carry a positive rate too.
        EXPECT_GT(command.rate, 0.0) << "no rate that stops playback";
    }
}

TEST(Speed, RateReadBackReturnsToTheSamePosition)
{
    // The rate goes over in single precision; read back, every position must come home,
    // 7, 9, 13, 14, 18 and 19 included (truncating would give one less).
    for (int position = 0; position <= 20; ++position) {
        const SpeedCommand command = speedCommand(ekWmp, position);
        EXPECT_EQ(speedPosition(command.rate), position);
        // With Windows Media and both flags false the position comes from the rate alone; the last
        // argument, 3, does not show through.
        EXPECT_EQ(speedPositionOnShow(ekWmp, command.rate, false, false, 3), position);
    }
    // Rates out of range clamp: 3.0 to the top position 20, -1.0 to 0.
    EXPECT_EQ(speedPosition(3.0), 20);
    EXPECT_EQ(speedPosition(-1.0), 0);
}

TEST(Speed, ShowingTheWindowWithTheMciEngine)
{
    // With the MCI engine the rate is not read: the first flag set gives 10, the second gives 20,
    // neither gives the last argument. RealPlayer also returns the last argument, despite a rate
    // of 2.0 and the second flag.
    EXPECT_EQ(speedPositionOnShow(ekMci, 1.0, true, false, 5), 10);
    EXPECT_EQ(speedPositionOnShow(ekMci, 1.0, false, true, 5), 20);
    EXPECT_EQ(speedPositionOnShow(ekMci, 1.0, false, false, 5), 5);
    EXPECT_EQ(speedPositionOnShow(ekReal, 2.0, false, true, 5), 5);
}

TEST(Docking, PlaceAndDropRule)
{
    const QRect mainFrame(100, 50, 270, 103);
    // Directly below the frame with one pixel between: 50 + 103 + 1 = 154, at the same x.
    EXPECT_EQ(dockPosition(mainFrame), QPoint(100, 154));

    const QRect mainClient(100, 50, 270, 103);
    struct Case
    {
        QRect window;
        bool snaps;
    };
    // The docked place starts one pixel below the client's bottom edge at 152, so a docked window
    // does not count as dropped over the main window.
    for (const Case c : {
             Case{QRect(300, 120, 270, 100), true},  // top-left corner over it
             Case{QRect(-150, 20, 270, 100), true},  // only the top-right corner
             Case{QRect(150, 60, 100, 40), true},    // wholly inside
             Case{QRect(100, 154, 270, 100), false}, // docked just below: clear
             Case{QRect(400, 50, 270, 100), false},  // beside it
         })
        EXPECT_EQ(dropsOverMain(c.window, mainClient), c.snaps) << c.window.x() << "," << c.window.y();
}

} // namespace
