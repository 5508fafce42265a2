// The speed warning as tables: the limit buttons' steps, when a speed is over the limit,
// and what each redraw does with the beep.
#include "trip/speed_warning.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace rovan {
namespace {

TEST(TempoLimitSteps, StopAtFiftyAndThreeHundredKeepingTheRemainder) {
    struct Case {
        int limit, lowered, raised;
    };
    const std::vector<Case> cases = {
        {100, 90, 110}, {60, 50, 70},    {50, 50, 60},    {290, 280, 300}, {300, 290, 300},
        {55, 45, 65},   {45, 45, 55},    {305, 295, 305}, // stored limits off the steps
        {0, 0, 10},     {-20, -20, -10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lowerTempoLimit(c.limit), c.lowered) << "limit " << c.limit;
        EXPECT_EQ(raiseTempoLimit(c.limit), c.raised) << "limit " << c.limit;
    }
    // From the default every multiple of 10 from 50 to 300 is reached, and no other.
    int limit = 100;
    for (int i = 0; i < 40; ++i) {
        limit = raiseTempoLimit(limit);
    }
    EXPECT_EQ(limit, 300);
    for (int i = 0; i < 40; ++i) {
        limit = lowerTempoLimit(limit);
    }
    EXPECT_EQ(limit, 50);
}

// Speeds are compared rounded to whole km/h, halves to even.
TEST(OverSpeedLimit, ComparesTheRoundedSpeed) {
    struct Case {
        double speed;
        int limit;
        bool over;
    };
    const std::vector<Case> cases = {
        {100.4, 100, false}, {100.5, 100, false}, // rounds to 100
        {100.6, 100, true},                       // rounds to 101
        {101.5, 100, true},                       // rounds to 102
        {50.0, 100, false},  {50.5, 50, false},
        {60.5, 60, false}, // rounds to 60 (even)
        {0.0, 0, false},     {0.5, 0, false},
        {0.6, 0, true},      {0.0, -10, true}, // below 0 every speed is over
        {-20.0, -10, false}, {std::numeric_limits<double>::quiet_NaN(), 100, false},
        {1e12, 100, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(overSpeedLimit(c.speed, c.limit), c.over)
            << c.speed << " km/h, limit " << c.limit;
}

using Beep = SpeedWarning::Beep;

// One redraw after another, limit 100: over it a beep at once, then the repeating beep
// keeps its rhythm until a redraw at or below the limit, or with the warning off.
TEST(SpeedWarningBeep, BeepsAtOnceOverTheLimitKeepsItsRhythmAndStopsAtTheNextRedrawBelowIt) {
    struct Step {
        bool on;
        double speed;
        Beep beep;
        bool beeping; // after the redraw
    };
    const std::vector<Step> steps = {
        {false, 150.0, Beep::Silence, false}, // switched off: silent whatever the speed
        {true, 99.0, Beep::Silence, false},
        {true, 100.5, Beep::Silence, false}, // rounds to the limit
        {true, 100.6, Beep::StartNow, true}, // over: one beep now, then every 2 s
        {true, 140.0, Beep::GoOn, true},     // still over: no extra beep, the rhythm goes on
        {true, 120.0, Beep::GoOn, true},
        {true, 100.0, Beep::Silence, false}, // at the limit: silent
        {true, 130.0, Beep::StartNow, true},
        {false, 130.0, Beep::Silence, false}, // switched off in the dialog: silent from here
        {true, 130.0, Beep::StartNow, true},
        {true, 100.5, Beep::Silence, false},
        {true, 120.0, Beep::StartNow, true},
    };
    SpeedWarning warning;
    EXPECT_FALSE(warning.beeping());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(warning.redrawn(steps[i].speed, 100, steps[i].on), steps[i].beep)
            << "redraw " << i;
        EXPECT_EQ(warning.beeping(), steps[i].beeping) << "redraw " << i;
    }
}

// Redraws come far more often than the beep's interval (one fix a second against two
// seconds): each of them while over the limit must leave the repeating beep alone, or it
// is put off at every fix and never sounds again.
TEST(SpeedWarningBeep, RedrawsOverTheLimitNeverStartTheBeepAgain) {
    SpeedWarning warning;
    EXPECT_EQ(warning.redrawn(140.0, 100, true), Beep::StartNow);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(warning.redrawn(140.0 + i % 7, 100, true), Beep::GoOn) << "redraw " << i;
    EXPECT_EQ(SpeedWarning::kBeepIntervalMs, 2000);
}

} // namespace
} // namespace rovan
