// The speedometer match as tables: the shown speed for a GPS speed and a percentage, the
// steps of the dialog's buttons, and the percentage as the dialog shows it.
#include "trip/speedometer_match.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace rovan {
namespace {

TEST(ShownSpeed, IsTheGpsSpeedTimesOnePlusThePercentage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double gps;
        int percent;
        double shown;
    };
    const std::vector<Case> cases = {
        {100.0, 0, 100.0},       {100.0, 3, 103.0},
        {100.0, -3, 97.0},       {100.0, 10, 110.0},
        {100.0, -10, 90.0},      {0.0, 10, 0.0},
        {50.0, 1, 50.5}, // exactly the half, so the face rounds it to even (50)
        {130.0, 7, 139.1},       {88.9, -4, 85.344},
        {100.008, 1, 101.00808}, {100.0, 11, 100.0},
        {100.0, -11, 100.0}, // outside the range: as 0
        {100.0, 1000, 100.0},    {100.0, std::numeric_limits<int>::min(), 100.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(shownSpeedKmh(c.gps, c.percent), c.shown)
            << c.gps << " km/h at " << c.percent << " %";
    }
    EXPECT_EQ(shownSpeedKmh(50.0, 1), 50.5) << "not 50.50000000000001";
    EXPECT_TRUE(std::isnan(shownSpeedKmh(nan, 5)));
}

// With 0 the face must stay exactly as without the match: every bit of the GPS speed,
// the sign of a zero included.
TEST(ShownSpeed, ZeroKeepsTheGpsSpeedToTheLastBit) {
    for (const double gps : {0.1, 1.0 / 3.0, 100.00800000000001, 1e300, -0.0, -5.5}) {
        const double shown = shownSpeedKmh(gps, 0);
        EXPECT_EQ(shown, gps);
        EXPECT_EQ(std::signbit(shown), std::signbit(gps));
    }
    EXPECT_TRUE(std::isnan(shownSpeedKmh(std::numeric_limits<double>::quiet_NaN(), 0)));
}

TEST(SpeedoSteps, StopAtMinusTenAndPlusTen) {
    struct Case {
        int percent, lowered, raised;
    };
    const std::vector<Case> cases = {
        {0, -1, 1}, {3, 2, 4}, {-9, -10, -8}, {-10, -10, -9}, {9, 8, 10}, {10, 9, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lowerSpeedoPercent(c.percent), c.lowered) << c.percent;
        EXPECT_EQ(raiseSpeedoPercent(c.percent), c.raised) << c.percent;
    }
    int percent = 0;
    for (int i = 0; i < 30; ++i)
        percent = raiseSpeedoPercent(percent);
    EXPECT_EQ(percent, 10);
    for (int i = 0; i < 30; ++i)
        percent = lowerSpeedoPercent(percent);
    EXPECT_EQ(percent, -10);
}

TEST(SpeedoText, SignedWithASpaceBeforeThePercentSign) {
    struct Case {
        int percent;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, "0 %"}, {3, "+3 %"}, {-3, "-3 %"}, {10, "+10 %"}, {-10, "-10 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(speedoPercentText(c.percent), c.text);
}

} // namespace
} // namespace rovan
