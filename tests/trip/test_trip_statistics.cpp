// Moving and stopped time, maximum and average of a trip, on the fix time.
#include "nmea/nmea_intake.h"
#include "trip/fix_instant.h"
#include "trip/motion_state.h"
#include "trip/trip_statistics.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace rovan {
namespace {

// One fix as the tests feed it: the fix time in milliseconds and the speed in km/h.
struct Sample {
    std::int64_t atMs;
    double kmh;
};

// Samples at fix times in seconds.
std::vector<Sample> at(std::initializer_list<std::pair<double, double>> secondsAndKmh) {
    std::vector<Sample> out;
    // Seconds are cast to whole milliseconds, so 2.5 s becomes 2500 and fractions below a
    // millisecond are dropped.
    for (const auto& [s, kmh] : secondsAndKmh)
        out.push_back({static_cast<std::int64_t>(s * 1000), kmh});
    return out;
}

// One sample a second from `from` to `to` (inclusive) at `kmh`.
void steady(std::vector<Sample>& out, int from, int to, double kmh) {
    // Both ends are included, so steady(out, 0, 10, v) adds 11 fixes spanning 10 s.
    for (int s = from; s <= to; ++s)
        out.push_back({s * std::int64_t{1000}, kmh});
}

// Each case sums the moving and stopped milliseconds that every step reports and then checks the
// classifier's final state. So the expected totals count the time between fixes, not the fixes
// themselves.
TEST(MotionClassifier, TimeBelongsToTheStateItsRunEndsUpIn) {
    struct Case {
        const char* legend;
        std::vector<Sample> samples;
        std::int64_t movingMs;
        std::int64_t stoppedMs;
        Motion state;
    };
    // Eleven standing fixes give 10 s stopped. The ten fixes at 30 km/h give 10 s moving, because
    // the step from 10 s to 11 s already counts as moving.
    std::vector<Sample> pullAway;
    steady(pullAway, 0, 10, 0.0);
    steady(pullAway, 11, 20, 30.0);
    std::vector<Sample> jitter;
    steady(jitter, 0, 10, 40.0);
    // Odd seconds give 1.9 km/h and even seconds 0. The 30 steps from 10 s to 40 s are all
    // expected as stopped (30000), after the 10 s of moving at 40 km/h.
    for (int s = 11; s <= 40; ++s)
        jitter.push_back({s * std::int64_t{1000}, s % 2 ? 1.9 : 0.0});
    // Worked gap case: 0 to 3 s gives 3000 moving, the 11 s step to 14 counts nowhere, and 14 to
    // 15 adds 1000, giving 4000. With a 10 s step to 13 instead, that step counts, giving 3000 +
    // 10000.
    const Case cases[] = {
        {"nothing before a state is held", at({{0, 50}, {1, 50}, {2, 50}}), 0, 0, Motion::Unknown},
        {"moving once 3 km/h are held 3 s, counted from the fix before",
         at({{0, 0}, {1, 3}, {2, 3}, {3, 3}}), 3000, 0, Motion::Moving},
        {"without a fix before, the run starts at its first fix", at({{0, 3}, {1, 3}, {2, 3}}), 0,
         0, Motion::Unknown},
        {"stopped once below 2 km/h for 5 s", at({{0, 1.9}, {5, 1.9}}), 0, 5000, Motion::Stopped},
        {"a stop must be held 5 s", at({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}), 0, 0,
         Motion::Unknown},
        {"pulling away: the seconds of the run count as moving", pullAway, 10000, 10000,
         Motion::Moving},
        {"standstill jitter below 2 km/h counts as standing", jitter, 10000, 30000,
         Motion::Stopped},
        {"between 2 and 3 km/h the state holds",
         at({{0, 40}, {1, 40}, {2, 40}, {3, 40}, {4, 2.5}, {5, 2}, {6, 2.9}}), 6000, 0,
         Motion::Moving},
        {"a short slowdown stays moving",
         at({{0, 40}, {1, 40}, {2, 40}, {3, 40}, {4, 1}, {5, 1}, {6, 40}, {7, 40}}), 7000, 0,
         Motion::Moving},
        {"a gap of more than 10 s counts as neither",
         at({{0, 40}, {1, 40}, {2, 40}, {3, 40}, {14, 40}, {15, 40}}), 4000, 0, Motion::Moving},
        {"10 s exactly is no gap", at({{0, 40}, {1, 40}, {2, 40}, {3, 40}, {13, 40}}), 13000, 0,
         Motion::Moving},
        {"a gap breaks a run: its hold starts again after the gap",
         at({{0, 0}, {5, 0}, {6, 9}, {7, 9}, {20, 9}, {21, 9}, {22, 9}, {23, 9}}), 3000, 7000,
         Motion::Moving},
        {"the same epoch twice (two talkers) counts once",
         at({{0, 40}, {1, 40}, {1, 40}, {2, 40}, {3, 40}}), 3000, 0, Motion::Moving},
        {"a slow receiver: one 5 s step holds a stop", at({{0, 30}, {3, 30}, {8, 0}}), 3000, 5000,
         Motion::Stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        // A fresh classifier for each case, so no state or last fix time carries over from the
        // case before.
        MotionClassifier motion;
        std::int64_t moving = 0;
        std::int64_t stopped = 0;
        for (const Sample& s : c.samples) {
            // The third argument is 0 for every fix in this test, so only times and speeds decide
            // the steps.
            const MotionStep step = motion.next(s.atMs, s.kmh, 0.0);
            moving += step.movingMs;
            stopped += step.stoppedMs;
        }
        EXPECT_EQ(moving, c.movingMs);
        EXPECT_EQ(stopped, c.stoppedMs);
        EXPECT_EQ(motion.state(), c.state);
    }
}

// A maximum needs two consecutive fixes within 10 % of each other, and it takes the lower one. For
// example, 100 then 109 gives 100. 100 then 112 is 12 % apart, and 112 then 40 is further still,
// so nothing is confirmed.
TEST(TripStatistics, MaximumIsWhatTwoConsecutiveFixesConfirm) {
    struct Case {
        const char* legend;
        std::vector<Sample> samples;
        double maxKmh;
    };
    const Case cases[] = {
        {"one absurd fix is never the maximum", at({{0, 50}, {1, 50}, {2, 250}, {3, 50}}), 50},
        {"two fixes within 10 %: the lower one", at({{0, 100}, {1, 109}, {2, 40}}), 100},
        {"more than 10 % apart confirm nothing", at({{0, 100}, {1, 112}, {2, 40}}), 0},
        {"a gap parts two fixes", at({{0, 120}, {11, 120}, {12, 60}, {13, 60}}), 60},
        {"a single fix confirms nothing", at({{0, 80}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        // A new TripStatistics for each case, so a maximum from one case cannot leak into the
        // next.
        TripStatistics stats;
        for (const Sample& s : c.samples)
            stats.fix(s.atMs, s.kmh, 0.0);
        EXPECT_DOUBLE_EQ(stats.totals().maxKmh, c.maxKmh);
    }
}

TEST(TripStatistics, ResetZeroesAndTheCountingGoesOn) {
    TripStatistics stats;
    std::vector<Sample> samples;
    // 36 km/h with 0.01 km per one-second fix is consistent, so the average must come out at 36
    // km/h.
    steady(samples, 0, 20, 36.0);
    for (const Sample& s : samples)
        stats.fix(s.atMs, s.kmh, 0.01);
    EXPECT_EQ(stats.totals().movingMs, 20000);
    EXPECT_NEAR(stats.averageKmh(), 36.0, 1e-9);
    // Reset zeroes the totals. Ten fixes from 21 s to 30 s are then expected to give 10000 ms,
    // which includes the step from the fix at 20 s. So the moving state and the last fix outlive
    // the reset.
    stats.reset();
    EXPECT_EQ(stats.totals(), TripTotals{});
    EXPECT_EQ(stats.averageKmh(), 0.0);
    for (int s = 21; s <= 30; ++s)
        stats.fix(s * 1000, 36.0, 0.01);
    EXPECT_EQ(stats.totals().movingMs, 10000) << "still moving: every second counts at once";
    EXPECT_DOUBLE_EQ(stats.totals().maxKmh, 36.0);
}

TEST(TripStatistics, RestoredTotalsGoOnFromTheirValues) {
    // The values are one hour moving, ten minutes stopped, then 80.0 and 120.0. With an hour
    // moving, the expected average of 80 km/h comes from the third value, and the fourth is read
    // back as the maximum.
    const TripTotals stored{3'600'000, 600'000, 80.0, 120.0};
    TripStatistics stats;
    stats.restore(stored);
    EXPECT_EQ(stats.totals(), stored);
    EXPECT_NEAR(stats.averageKmh(), 80.0, 1e-9);
    // Eleven fixes at 100 km/h with the matching distance per second add 10 s of moving time. A
    // maximum of 100 does not replace the stored 120.
    for (int s = 0; s <= 10; ++s)
        stats.fix(s * 1000, 100.0, 100.0 / 3600);
    EXPECT_EQ(stats.totals().movingMs, stored.movingMs + 10000);
    EXPECT_DOUBLE_EQ(stats.totals().maxKmh, 120.0) << "a lower speed keeps the stored maximum";
}

// Feeds a recording through the intake, as the window does, into the statistics.
class StatisticsHooks : public FixHooks {
public:
    // The distance is kept until the next RMC is handled and is then handed on with that fix.
    void distanceCovered(double km) override { km_ = km; }
    void rmcHandled(NavState& nav) override {
        if (const auto instant = rmcInstantMs(nav))
            stats.fix(*instant, nav.speedKmh, km_);
        // The distance is cleared even when the RMC has no usable instant, so it never carries
        // over to a later fix.
        km_ = 0.0;
    }
    TripStatistics stats;

private:
    double km_ = 0.0;
};

TEST(TripStatistics, FiftyThenStandingWithJitterAbsurdFixAndGap) {
    std::ifstream in(std::string(ROVAN_TEST_DATA) + "/trip/fifty-then-standing.nmea",
                     std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    NavState nav;
    StatisticsHooks hooks;
    NmeaIntake intake(nav, hooks);
    // The whole recording goes in as one block, and the totals are read straight afterwards.
    intake.feed(text.str());
    const TripTotals& t = hooks.stats.totals();
    // Tolerances of a few seconds and km/h allow for the run boundaries around the jitter, the
    // absurd fix and the gap in the recording.
    EXPECT_NEAR(t.movingMs / 1000.0, 600.0, 5.0);
    EXPECT_NEAR(t.stoppedMs / 1000.0, 180.0, 5.0);
    EXPECT_NEAR(t.maxKmh, 50.0, 1.0);
    EXPECT_NEAR(hooks.stats.averageKmh(), 50.0, 0.5);
    EXPECT_EQ(hooks.stats.motion(), Motion::Stopped);
}

// The instant is the RMC time of day on the last known date. It moves to the next day when the RMC
// time is earlier than the time that date was read at.
TEST(FixInstant, TheRmcTimeOnTheLastDateNearestDay) {
    struct Case {
        const char* legend;
        std::optional<FixDate> date;
        std::optional<std::int64_t> dateTimeMs;
        std::optional<std::int64_t> rmcTimeMs;
        std::optional<std::int64_t> expected;
    };
    constexpr std::int64_t kDay = 86'400'000;
    const FixDate d{2025, 6, 14};
    // Midnight at the start of 14 June 2025, in milliseconds since the epoch.
    const std::int64_t day = daysSinceEpoch(d) * kDay;
    const Case cases[] = {
        {"an RMC with its date", d, 1000, 1000, day + 1000},
        {"no date yet", std::nullopt, std::nullopt, 1000, std::nullopt},
        {"no readable time", d, 1000, std::nullopt, std::nullopt},
        {"an RMC without a date past midnight", d, kDay - 1000, 500, day + kDay + 500},
        {"an RMC without a date later that day", d, 1000, 60'000, day + 60'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        NavState nav;
        nav.date = c.date;
        nav.dateTimeMs = c.dateTimeMs;
        nav.rmcTimeMs = c.rmcTimeMs;
        EXPECT_EQ(rmcInstantMs(nav), c.expected);
    }
}

} // namespace
} // namespace rovan
