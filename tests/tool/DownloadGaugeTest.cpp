/*
 * Drives DownloadGauge::advance through sequences of (received, total) pairs and checks maximum,
 * position and percent after each step. Each case uses a single gauge, so values carried over from
 * earlier steps are checked too. The cases cover an announced length, a missing length (-1) that
 * keeps a maximum of 100, and a zero total that keeps the previous maximum. They also cover
 * rounding down, sizes past the int range, and negative or extreme values.
 */
#include "DownloadGauge.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct GaugeStep
{
    qint64 received;
    qint64 total;
    qint64 maximum;
    qint64 position;
    // Compared with gauge.percent(); for example, 2 received of 3 expects 66, rounded down.
    int percent;
};

struct GaugeCase
{
    const char *name;
    std::vector<GaugeStep> steps;
};

class Gauge : public testing::TestWithParam<GaugeCase>
{
};

TEST_P(Gauge, FollowsTheBlocksReceived)
{
    DownloadGauge gauge;
    for (const GaugeStep &step : GetParam().steps) {
        gauge.advance(step.received, step.total);
        EXPECT_EQ(gauge.maximum, step.maximum) << "after " << step.received;
        EXPECT_EQ(gauge.position, step.position) << "after " << step.received;
        EXPECT_EQ(gauge.percent(), step.percent) << "after " << step.received;
    }
}

// In ZeroIsNotTaken, 90 received with total 0 keeps the maximum of 40, so position is held at 40
// and percent at 100. In AtTheLimits, INT64_MAX/2+1 of INT64_MAX expects 50, although that value
// times 100 does not fit in 64 bits. A negative received value expects position 0. The lambda
// turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Transfers, Gauge,
    testing::Values(
        GaugeCase{"AnnouncedLength",
                  {{0, 300, 300, 0, 0}, {299, 300, 300, 299, 99}, {300, 300, 300, 300, 100}}},
        GaugeCase{"NoLengthKeepsOneHundred",
                  {{50, -1, 100, 50, 50}, {100, -1, 100, 100, 100}, {250, -1, 100, 100, 100}}},
        GaugeCase{"ZeroIsNotTaken",
                  {{10, 40, 40, 10, 25}, {20, 0, 40, 20, 50}, {90, 0, 40, 40, 100}}},
        GaugeCase{"PercentRoundedDown", {{2, 3, 3, 2, 66}}},
        GaugeCase{"BeyondTheIntRange",
                  {{3000000000LL, 6000000000LL, 6000000000LL, 3000000000LL, 50}}},
        // Pairs as a hostile or broken server announces them, one after another.
        GaugeCase{"AnnouncedByAServer",
                  {{-3002754792329095989LL, 3335966604800902741LL, 3335966604800902741LL, 0, 0},
                   {-1466853266047062000LL, -5521108180082666567LL, 3335966604800902741LL, 0, 0},
                   {587667559909297369LL, -753766929093374647LL, 3335966604800902741LL,
                    587667559909297369LL, 17}}},
        GaugeCase{"AtTheLimits",
                  {{INT64_MAX - 1, INT64_MAX, INT64_MAX, INT64_MAX - 1, 99},
                   {INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX, 100},
                   {INT64_MIN, INT64_MIN, INT64_MAX, 0, 0},
                   {INT64_MAX / 2 + 1, 0, INT64_MAX, INT64_MAX / 2 + 1, 50},
                   {1, 1, 1, 1, 100},
                   {INT64_MAX, 1, 1, 1, 100}}}),
    [](const testing::TestParamInfo<GaugeCase> &info) { return info.param.name; });

} // namespace
