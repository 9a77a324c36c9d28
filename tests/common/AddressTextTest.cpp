/*
 * Checks AddressText::cleaned against a table in which each case gives an input and the exact
 * string expected, and each test takes its name from the case. The cases show that NUL is dropped
 * everywhere. Addresses with a scheme lose C0, DEL and C1 control characters, while a local name
 * starting with a slash keeps its line breaks and tabs. Chinese text and spaces pass through
 * unchanged.
 */
#include "AddressText.h"

#include <gtest/gtest.h>

namespace {

struct CleanCase
{
    const char *name;
    QString input;
    QString expected;
};

class Cleaning : public testing::TestWithParam<CleanCase>
{
};

TEST_P(Cleaning, KeepsWhatAnAddressOrNameCanHold)
{
    EXPECT_EQ(AddressText::cleaned(GetParam().input), GetParam().expected);
}

// In ControlsInAddress only the control characters go: the escape is removed but the "[2J" that
// follows it stays. OnlyControls expects an empty result.
INSTANTIATE_TEST_SUITE_P(
    Addresses, Cleaning,
    testing::Values(
        CleanCase{"PlainAddress", QStringLiteral("http://radio.example/live.mp3"),
                  QStringLiteral("http://radio.example/live.mp3")},
        CleanCase{"NulInAddress", QStringLiteral("http://a.example/x") + QChar(0) +
                                      QStringLiteral("y.mp3"),
                  QStringLiteral("http://a.example/xy.mp3")},
        CleanCase{"ControlsInAddress", QStringLiteral("mms://a.example/\r\n\t\x1b[2Jx\x7f"),
                  QStringLiteral("mms://a.example/[2Jx")},
        CleanCase{"C1InAddress", QStringLiteral("http://a.example/") + QChar(0x85) +
                                     QStringLiteral("x"),
                  QStringLiteral("http://a.example/x")},
        CleanCase{"ChineseKept", QStringLiteral("http://电台.example/频道 一"),
                  QStringLiteral("http://电台.example/频道 一")},
        CleanCase{"LocalNameKeepsLineFeed", QStringLiteral("/music/line\nfeed\r\t.mp3"),
                  QStringLiteral("/music/line\nfeed\r\t.mp3")},
        CleanCase{"LocalNameLosesNul", QStringLiteral("/music/a") + QChar(0) +
                                           QStringLiteral("b.mp3"),
                  QStringLiteral("/music/ab.mp3")},
        CleanCase{"OnlyControls", QStringLiteral("\x01\x02"), QString()}),
    [](const testing::TestParamInfo<CleanCase> &info) { return info.param.name; });

} // namespace
