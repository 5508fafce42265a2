// Pure helpers of the face: distance, direction names, dial geometry, scales, clock, alpha,
// rounding, the reference distance of a position key and the altitude ring model.
#include "trip/altitude_ring.h"
#include "ui/clock_hands.h"
#include "ui/dial_point.h"
#include "ui/direction_name.h"
#include "ui/great_circle.h"
#include "ui/reference_distance.h"
#include "nmea/round_to_int.h"
#include "ui/speed_scale.h"
#include "ui/transparency_alpha.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace rovan {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Halves round to the even neighbour (66.5 gives 66, 67.5 gives 68, -3.5 gives -4), NaN gives 0,
// and values beyond int are clamped to INT_MAX or INT_MIN instead of overflowing.
TEST(RoundToInt, HalvesGoToEvenAndWildValuesStayInRange) {
    struct Case {
        double value;
        int expected;
    };
    const std::vector<Case> cases = {
        {67.5, 68},   {66.5, 66},  {76.5, 76}, {2.5, 2},         {-2.5, -2},        {-3.5, -4},
        {0.49999, 0}, {80.32, 80}, {kNaN, 0},  {1e300, INT_MAX}, {-1e300, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundToInt(c.value), c.expected) << "value " << c.value;
    }
}

// EXPECT_DOUBLE_EQ allows only four units in the last place, so the function must return these
// two-decimal values as they stand, already rounded, not merely close to them.
TEST(GreatCircleDistance, KnownDistancesInKm) {
    struct Case {
        double lat1, lon1, lat2, lon2;
        double km;
    };
    const std::vector<Case> cases = {
        {52, 8, 52, 8, 0.0},
        {52, 8, 53, 8, 111.2},
        {52, 8, 52, 9, 68.46},
        {50, 7, 51, 9, 179.93},
        // More than a quarter of the circumference apart: still positive (the one-argument
        // arctangent gave -6671.98 here).
        {0, 0, 0, 120, 13344.02},
        // g is practically 0: a quarter of the circumference, no division by zero.
        {0, 0, 0, 90, 10008.01},
        // Antipodes: g = -1, the guard for |g| >= 1 answers 0.
        {0, 0, 0, 180, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(GreatCircleDistance(c.lat1, c.lon1, c.lat2, c.lon2), c.km)
            << "(" << c.lat1 << ", " << c.lon1 << ") to (" << c.lat2 << ", " << c.lon2 << ")";
    }
}

// The grid of 97 longitudes from -360 to 360 and 13 latitudes includes the poles and longitudes
// wrapped past ±180, so every one of the 1261 pairs has to give a finite, non-negative distance.
TEST(GreatCircleDistance, NeverNegativeOrNaN) {
    for (double lon = -360; lon <= 360; lon += 7.5) {
        for (double lat = -90; lat <= 90; lat += 15) {
            const double d = GreatCircleDistance(50.1, 8.7, lat, lon);
            EXPECT_GE(d, 0.0) << lat << " " << lon;
            EXPECT_FALSE(std::isnan(d)) << lat << " " << lon;
        }
    }
    // A NaN coordinate gives 0, not NaN.
    EXPECT_EQ(GreatCircleDistance(kNaN, 0, 0, 0), 0.0);
}

// Sixteen German names, each covering 22.5 degrees, with the sector boundary belonging to the
// sector above it: 11.25 is already "NNO" and 348.75 is already "Norden". Courses wrap, so 725
// gives 5 and -5 gives 355, both "Norden", and NaN falls back to "Norden".
TEST(DirectionName, SectorsIncludeTheirLowerBound) {
    struct Case {
        double course;
        std::string name;
    };
    const std::vector<Case> cases = {
        {0, "Norden"},   {11.2499, "Norden"}, {11.25, "NNO"},      {33.75, "NO"},
        {56.25, "ONO"},  {78.75, "Osten"},    {101.25, "OSO"},     {123.75, "SO"},
        {146.25, "SSO"}, {168.75, "Süden"},   {191.2499, "Süden"}, {191.25, "SSW"},
        {213.75, "SW"},  {236.25, "WSW"},     {258.75, "Westen"},  {281.25, "WNW"},
        {303.75, "NW"},  {326.25, "NNW"},     {348.7, "NNW"},      {348.75, "Norden"},
        {360, "Norden"}, {725, "Norden"},     {-5, "Norden"},      {kNaN, "Norden"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectionName(c.course), c.name) << "course " << c.course;
    }
}

// Zero degrees points to twelve and angles grow clockwise, with y increasing downward. For radius
// 63 at 30 degrees: x = 90 + 63·sin 30° = 121.5, rounded to 122, and y = 90 - 63·cos 30° = 35.44,
// rounded to 35.
TEST(DialPoint, AnglesRunClockwiseFromTwelve) {
    struct Case {
        double radius;
        double angle;
        PixelPoint expected;
    };
    const std::vector<Case> cases = {
        {81, 0, {90, 9}},
        {81, 90, {171, 90}},
        {81, 180, {90, 171}},
        {81, 270, {9, 90}},
        {81, 360, {90, 9}},
        {81, -90, {9, 90}},
        {63, 30, {122, 35}},
        {87, 45, {152, 28}},
        // A negative radius points backwards: the needle's stub at speed 0.
        {-3, 0, {90, 93}},
        {0, 123, {90, 90}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialPoint(90, 90, c.radius, c.angle), c.expected)
            << "radius " << c.radius << " angle " << c.angle;
    }
}

// Each band includes its upper bound: 55 gives 55, but 55.1 already gives 77. Everything above 180
// gives 250, and negative speeds and NaN give the smallest scale, 55.
TEST(SpeedScale, EachBoundBelongsToItsOwnBand) {
    struct Case {
        double speed;
        int scale;
    };
    const std::vector<Case> cases = {
        {0, 55},    {55, 55},     {55.1, 77}, {77, 77},     {77.1, 100}, {100, 100}, {100.1, 130},
        {130, 130}, {130.1, 200}, {180, 200}, {180.1, 250}, {400, 250},  {-10, 55},  {kNaN, 55},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpeedScale(c.speed), c.scale) << "speed " << c.speed;
    }
}

// The hour hand moves (hour mod 12)·30 + minute·0.5 degrees and ignores seconds. The minute hand
// moves minute·6 + second·0.1. For 11:15:30 that is 330 + 7.5 = 337.5 and 90 + 3 = 93. At 0:59:59
// the hour hand stays at 29.5.
TEST(ClockHandAngles, TwelveHourDialOfTheLocalTime) {
    struct Case {
        int hour, minute, second;
        HandAngles expected;
    };
    const std::vector<Case> cases = {
        {14, 30, 0, {75, 180}},    {13, 0, 0, {30, 0}},        {1, 0, 0, {30, 0}},
        {13, 59, 0, {59.5, 354}},  {12, 0, 0, {0, 0}},         {0, 0, 0, {0, 0}},
        {11, 15, 30, {337.5, 93}}, {0, 59, 59, {29.5, 359.9}}, {23, 59, 0, {359.5, 354}},
    };
    for (const Case& c : cases) {
        const HandAngles got = ClockHandAngles({static_cast<std::uint8_t>(c.hour),
                                                static_cast<std::uint8_t>(c.minute),
                                                static_cast<std::uint8_t>(c.second)});
        EXPECT_DOUBLE_EQ(got.hourAngle, c.expected.hourAngle)
            << c.hour << ":" << c.minute << ":" << c.second;
        EXPECT_DOUBLE_EQ(got.minuteAngle, c.expected.minuteAngle)
            << c.hour << ":" << c.minute << ":" << c.second;
    }
}

// The alpha is 255·(100 - percent)/100 with the fraction dropped: 50 gives 127.5, so 127, and 15
// gives 216.75, so 216. Results that are whole numbers, such as 204 for 20 and 51 for 80, must not
// slip to the integer below.
TEST(TransparencyAlpha, ExactProductsStayExact) {
    struct Case {
        int percent;
        int alpha;
    };
    const std::vector<Case> cases = {
        {0, 255}, {15, 216}, {20, 204}, {50, 127}, {70, 76}, {80, 51}, {99, 2}, {100, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TransparencyAlpha(c.percent), c.alpha) << "percent " << c.percent;
    }
}

// The key holds latitude and longitude as digit runs in ten-thousandths, split at the dash. For
// example, "475025" is 47.5025 and "95000" is 9.5. The digit count is not fixed, and 1234567 is
// read as 123.4567 without any range check.
TEST(ReferenceDistance, SplitsTheKeyAtItsDash) {
    const double munich =
        GreatCircleDistance(kReferenceLatitude, kReferenceLongitude, 47.5025, 11.0917);
    // This guard keeps the equality below from passing trivially as 0 == 0.
    ASSERT_GT(munich, 300.0);
    EXPECT_EQ(ReferenceDistance("475025-110917"), munich);
    // Shapes the fixed cut at character positions could not read.
    EXPECT_EQ(ReferenceDistance("95000-110917"),
              GreatCircleDistance(kReferenceLatitude, kReferenceLongitude, 9.5, 11.0917));
    // The key of the reference place itself yields distance 0.
    EXPECT_EQ(ReferenceDistance("501106-86822"), 0.0); // the reference place itself
    EXPECT_EQ(ReferenceDistance("1234567-1"),
              GreatCircleDistance(kReferenceLatitude, kReferenceLongitude, 123.4567, 0.0001));
}

// A key that is not exactly two non-empty digit runs joined by one dash gives 0. That covers
// letters (an O instead of a zero), a second dash, a leading space and a sign. "0-0" also counts
// as having no position.
TEST(ReferenceDistance, KeysWithoutAPositionGiveZero) {
    for (const char* key : {"0-0", "", "-", "475025", "475025-", "-110917", "47x025-110917",
                            "475025-11O917", "475025-110917-1", " 475025-110917", "+4-5"}) {
        EXPECT_EQ(ReferenceDistance(key), 0.0) << "key \"" << key << "\"";
    }
}

// Without any update, the range is 0 to 5. Each altitude is rounded half to even, widens the range
// if needed and becomes current. Percent is (current - lowest)·100 / (highest - lowest),
// truncated: {-3.6, 1} gives 5·100/9, so 55. NaN is ignored.
TEST(AltitudeRing, RangeGrowsToRoundedExtremes) {
    struct Case {
        std::vector<double> altitudes;
        int lowest, highest, current, percent;
    };
    const std::vector<Case> cases = {
        {{}, 0, 5, 0, 0},
        {{5.4}, 0, 5, 5, 100}, // round(5.4) = 5 leaves the top at 5
        {{5.6}, 0, 6, 6, 100},
        {{2.5}, 0, 5, 2, 40}, // halves to even
        {{3.5}, 0, 5, 4, 80},
        {{-3.2}, -3, 5, -3, 0},
        {{-3.6, 1}, -4, 5, 1, 55},
        {{120, 40}, 0, 120, 40, 33},
        // Between the rounded top and the value: the top stays, the current value is kept
        // inside the range.
        {{5.4, 5.45}, 0, 5, 5, 100},
        {{kNaN}, 0, 5, 0, 0},
    };
    for (const Case& c : cases) {
        AltitudeRing ring;
        for (const double a : c.altitudes) {
            ring.update(a);
        }
        const std::string label = testing::PrintToString(c.altitudes);
        EXPECT_EQ(ring.lowest(), c.lowest) << label;
        EXPECT_EQ(ring.highest(), c.highest) << label;
        EXPECT_EQ(ring.current(), c.current) << label;
        EXPECT_EQ(ring.percent(), c.percent) << label;
    }
}

// The first altitude marked received sets both ends, replacing the 0 to 5 default. Unreceived
// updates before it change nothing. After it, an unreceived 0 still widens the range down to 0 and
// becomes current. Note that -12.5 rounds to -12.
TEST(AltitudeRing, FirstReceivedAltitudeStartsTheRange) {
    struct Step {
        double altitude;
        bool received;
    };
    struct Case {
        std::vector<Step> steps;
        int lowest, highest, current;
    };
    const std::vector<Case> cases = {
        {{{512.3, true}}, 512, 512, 512},
        // Redraws before the first received altitude leave the start to it.
        {{{0, false}, {0, false}, {512.3, true}}, 512, 512, 512},
        // From then on the range grows as before.
        {{{512.3, true}, {498.6, true}, {530.5, true}}, 499, 530, 530},
        {{{512, true}, {0, false}}, 0, 512, 0},
        {{{-12.5, true}, {-3, true}}, -12, -3, -3},
    };
    for (const Case& c : cases) {
        AltitudeRing ring;
        for (const Step& s : c.steps) {
            ring.update(s.altitude, s.received);
        }
        // The first step's altitude identifies the case in failure messages.
        EXPECT_EQ(ring.lowest(), c.lowest) << c.steps.front().altitude;
        EXPECT_EQ(ring.highest(), c.highest) << c.steps.front().altitude;
        EXPECT_EQ(ring.current(), c.current) << c.steps.front().altitude;
    }
}

TEST(AltitudeRing, EmptyRangeShowsNoRed) {
    // The constructor takes the lowest, highest and current values. Equal ends give 0 instead of
    // dividing by zero. A span of 4·10^9, which is beyond int, must still come out as 100.
    EXPECT_EQ(AltitudeRing(7, 7, 7).percent(), 0);
    EXPECT_EQ(AltitudeRing(-2000000000, 2000000000, 2000000000).percent(), 100);
}

} // namespace
} // namespace rovan
