// Day or night for the face: the decision from the sun at the last fix, and its edge.
#include "trip/day_night.h"
#include "trip/sun_position.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace rovan {
namespace {

// Times of day in milliseconds, the unit that update() and sunElevationDeg() take.
constexpr std::int64_t kSecondMs = 1000;
constexpr std::int64_t kMinuteMs = 60 * kSecondMs;
constexpr std::int64_t kHourMs = 60 * kMinuteMs;

// The two places lie so far apart in longitude that one minute can be day at one and night at the
// other, and the cases below switch between them.
const GeoPoint kBerlin{52.52, 13.405};
const GeoPoint kSydney{-33.8688, 151.2093};
const FixDate kEquinox{2025, 3, 20};
// Civil dusk and dawn at Berlin that day (see tests/data/sun/civil-twilight.csv).
constexpr std::int64_t kBerlinDuskMs = 17 * kHourMs + 53 * kMinuteMs + 59 * kSecondMs;
constexpr std::int64_t kBerlinDawnMs = 4 * kHourMs + 34 * kMinuteMs + 40 * kSecondMs;

// One call of update(): an empty optional is a fix lacking that part, and expected is both what
// update() returns and what palette() reports after it.
struct Fix {
    std::optional<GeoPoint> where;
    std::optional<FixDate> date;
    std::optional<std::int64_t> timeMs;
    Palette expected;
};

// Each case starts a fresh DayNight from its start palette and feeds its fixes in order, so a case
// shows how earlier fixes govern later ones.
TEST(DayNight, DecidesOnEachNewMinuteOfAFixWithPositionAndDate) {
    struct Case {
        const char* legend;
        Palette start;
        std::vector<Fix> fixes;
    };
    const Palette D = Palette::Day;
    const Palette N = Palette::Night;
    // In the third case the Sydney fix at 12:00:50 falls in the minute already decided at Berlin
    // and keeps Day; only the fix at 12:01:00 starts a new minute and turns to Night.
    const Case cases[] = {
        {"without a date the starting palette holds",
         N,
         {{kBerlin, std::nullopt, 12 * kHourMs, N},
          {std::nullopt, kEquinox, 12 * kHourMs, N},
          {kBerlin, kEquinox, std::nullopt, N},
          {kBerlin, kEquinox, 12 * kHourMs, D}}},
        {"night from the first fix", D, {{kBerlin, kEquinox, 22 * kHourMs, N}}},
        {"day from the first fix", N, {{kBerlin, kEquinox, 12 * kHourMs, D}}},
        {"the same minute is not decided again",
         D,
         {{kBerlin, kEquinox, 12 * kHourMs + 10 * kSecondMs, D},
          {kSydney, kEquinox, 12 * kHourMs + 50 * kSecondMs, D},
          {kSydney, kEquinox, 12 * kHourMs + kMinuteMs, N}}},
        {"the same minute of another day is a new one",
         N,
         {{kBerlin, kEquinox, 22 * kHourMs, N},
          {kBerlin, FixDate{2025, 3, 21}, 22 * kHourMs, N},
          {kSydney, FixDate{2025, 3, 22}, 22 * kHourMs, D}}},
        {"a drive round the world",
         D,
         {{kBerlin, kEquinox, 12 * kHourMs, D},
          {kSydney, kEquinox, 12 * kHourMs + kMinuteMs, N},
          {kBerlin, kEquinox, 12 * kHourMs + 2 * kMinuteMs, D}}},
    };
    for (const Case& c : cases) {
        DayNight dayNight(c.start);
        for (std::size_t i = 0; i < c.fixes.size(); ++i) {
            const Fix& f = c.fixes[i];
            // The return value is checked even when a fix is not decided on, so a skipped fix must
            // still return the current palette.
            EXPECT_EQ(dayNight.update(f.where, f.date, f.timeMs), f.expected)
                << c.legend << ", fix " << i;
            EXPECT_EQ(dayNight.palette(), f.expected) << c.legend << ", fix " << i;
        }
    }
}

TEST(DayNight, BetweenTheTwoEdgesThePaletteStays) {
    // A minute when the sun is between -6 and -5.5 degrees, just after dawn.
    std::int64_t t = kBerlinDawnMs + kMinuteMs;
    // The elevation is asserted inside the band first, so a change to the sun model fails here
    // rather than passing without testing the band.
    const double elevation = sunElevationDeg(kBerlin, kEquinox, t);
    ASSERT_GT(elevation, DayNight::kNightAtDeg);
    ASSERT_LT(elevation, DayNight::kDayAtDeg);
    EXPECT_EQ(DayNight(Palette::Night).update(kBerlin, kEquinox, t), Palette::Night);
    EXPECT_EQ(DayNight(Palette::Day).update(kBerlin, kEquinox, t), Palette::Day);
}

// One fix a second from `fromMs` to `toMs`, the position hopping east and west by `jitterDeg`
// of longitude from one minute to the next (4 minutes of the sun's way a degree); the moments
// the palette changed.
struct Drive {
    std::vector<std::int64_t> switches;
    int plainSwitches = 0; // how often a single edge at -6 degrees would have switched
};

// Feeds one fix a second to a fresh DayNight and records each instant its palette changes,
// alongside a count of what a single night edge would do, judged once a minute as DayNight
// decides.
Drive drive(Palette start, std::int64_t fromMs, std::int64_t toMs, double jitterDeg) {
    DayNight dayNight(start);
    Drive d;
    Palette before = start;
    std::optional<bool> plainNight;
    std::int64_t plainMinute = -1;
    for (std::int64_t t = fromMs; t <= toMs; t += kSecondMs) {
        // Even minutes sit jitterDeg east and odd ones as far west, so each minute's decision sees
        // the sun from the other side; 0.3 degrees moves it by about 1.2 minutes.
        const double hop = (t / kMinuteMs) % 2 == 0 ? jitterDeg : -jitterDeg;
        const GeoPoint where{kBerlin.latDeg, kBerlin.lonDeg + hop};
        const Palette now = dayNight.update(where, kEquinox, t);
        if (now != before)
            d.switches.push_back(t);
        before = now;
        // The single-edge comparison also runs only on a new minute, so plainSwitches counts flips
        // between minutes, not within one.
        if (t / kMinuteMs != plainMinute) {
            plainMinute = t / kMinuteMs;
            const bool night = sunElevationDeg(where, kEquinox, t) <= DayNight::kNightAtDeg;
            if (plainNight && night != *plainNight)
                ++d.plainSwitches;
            plainNight = night;
        }
    }
    return d;
}

TEST(DayNight, DuskSwitchesToNightAtTheFirstMinuteAfterCivilDusk) {
    const Drive d = drive(Palette::Day, kBerlinDuskMs - 30 * kMinuteMs,
                          kBerlinDuskMs + 30 * kMinuteMs, 0.0);
    ASSERT_EQ(d.switches.size(), 1u);
    const std::int64_t at = d.switches[0];
    // A switch on a whole minute shows the decision is made at the first fix of a minute.
    EXPECT_EQ(at % kMinuteMs, 0);
    EXPECT_LE(sunElevationDeg(kBerlin, kEquinox, at), DayNight::kNightAtDeg);
    EXPECT_GT(sunElevationDeg(kBerlin, kEquinox, at - kMinuteMs), DayNight::kNightAtDeg);
    // The window around the listed dusk allows the sun model a minute or two of difference from
    // it.
    EXPECT_GE(at, kBerlinDuskMs - kMinuteMs);
    EXPECT_LE(at, kBerlinDuskMs + 2 * kMinuteMs);
}

TEST(DayNight, DawnSwitchesToDayOnceTheSunIsAtTheUpperEdge) {
    const Drive d = drive(Palette::Night, kBerlinDawnMs - 30 * kMinuteMs,
                          kBerlinDawnMs + 30 * kMinuteMs, 0.0);
    ASSERT_EQ(d.switches.size(), 1u);
    // Civil dawn is where the sun passes the night edge, but day waits until it climbs to
    // kDayAtDeg, so the switch falls after dawn and within six minutes of it.
    EXPECT_GT(d.switches[0], kBerlinDawnMs);
    EXPECT_LT(d.switches[0], kBerlinDawnMs + 6 * kMinuteMs);
    EXPECT_GE(sunElevationDeg(kBerlin, kEquinox, d.switches[0]), DayNight::kDayAtDeg);
}

TEST(DayNight, JitterAtTheEdgeSwitchesExactlyOnce) {
    struct Case {
        const char* legend;
        Palette start;
        std::int64_t edgeMs;
    };
    const Case cases[] = {
        {"dusk", Palette::Day, kBerlinDuskMs},
        {"dawn", Palette::Night, kBerlinDawnMs},
    };
    for (const Case& c : cases) {
        // At 0.3 degrees the position hops across the edge minute by minute, and the band between
        // the two edges must absorb it.
        const Drive d = drive(c.start, c.edgeMs - 30 * kMinuteMs, c.edgeMs + 30 * kMinuteMs, 0.3);
        // The jitter is large enough that a single edge would flicker.
        EXPECT_GE(d.plainSwitches, 3) << c.legend;
        ASSERT_EQ(d.switches.size(), 1u) << c.legend;
        // The hops may displace the single switch, but by no more than six minutes from the edge.
        EXPECT_LE(std::abs(d.switches[0] - c.edgeMs), 6 * kMinuteMs) << c.legend;
    }
}

} // namespace
} // namespace rovan

// "Tag" and "Nacht" hold whatever the sun says; "Automatisch" and a value not known follow it.
TEST(NightModeChoice, TheDriversChoiceOrTheSun) {
    struct Row {
        int mode;
        rovan::Palette bySun;
        rovan::Palette shown;
    };
    using rovan::Palette;
    // Mode 1 forces Day and mode 2 forces Night whatever the sun says; mode 0 and any other value,
    // such as 7 or -1, pass the sun's palette through.
    const Row rows[] = {
        {0, Palette::Day, Palette::Day},     {0, Palette::Night, Palette::Night},
        {1, Palette::Night, Palette::Day},   {1, Palette::Day, Palette::Day},
        {2, Palette::Day, Palette::Night},   {2, Palette::Night, Palette::Night},
        {7, Palette::Night, Palette::Night}, {-1, Palette::Day, Palette::Day},
    };
    for (const Row& r : rows)
        EXPECT_EQ(rovan::chosenPalette(r.mode, r.bySun), r.shown) << r.mode;
}
