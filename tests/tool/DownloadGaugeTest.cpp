#include "DownloadGauge.h"

#include <gtest/gtest.h>

namespace {

struct GaugeStep
{
    qint64 received;
    qint64 total;
    qint64 maximum;
    qint64 position;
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
                  {{3000000000LL, 6000000000LL, 6000000000LL, 3000000000LL, 50}}}),
    [](const testing::TestParamInfo<GaugeCase> &info) { return info.param.name; });

} // namespace
