// GGA and RMC decoding, speed conversion, odometer increments and the position key.
#include "nmea/gga_decoder.h"
#include "trip/odometer_counters.h"
#include "nmea/position_key.h"
#include "nmea/rmc_decoder.h"
#include "nmea/rounding.h"
#include "nmea_test_support.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace rovan {
namespace {

using test::withChecksum;

// A GGA sentence with the given time, latitude, longitude and altitude fields.
std::string gga(const std::string& time, const std::string& lat, const std::string& lon,
                const std::string& altitude) {
    // The sentence always reports N and E, quality 1 and seven satellites, and only the four given
    // fields vary. withChecksum makes the line pass the checksum check.
    return withChecksum("$GPGGA," + time + "," + lat + ",N," + lon + ",E,1,07,1.2," + altitude +
                        ",M,47.0,M,,");
}

// The three value groups of a GGA record (time, position, altitude).
struct GgaGroups {
    std::optional<GgaTime> time;
    std::optional<GgaPosition> position;
    std::optional<double> altitudeM;
    // The defaulted equality compares the three optionals member by member, so one EXPECT_EQ
    // checks both which groups decoded and their values.
    bool operator==(const GgaGroups&) const = default;
};

GgaGroups groupsOf(const GgaRecord& record) {
    return {record.time, record.position, record.altitudeM};
}

// Speed, course and fix time of an RMC record.
struct RmcGroups {
    std::optional<double> speedKnots;
    std::optional<double> courseDeg;
    std::optional<std::int64_t> fixTimeMs;
    bool operator==(const RmcGroups&) const = default;
};

RmcGroups groupsOf(const RmcRecord& record) {
    return {record.speedKnots, record.courseDeg, record.fixTimeMs};
}

TEST(GgaDecoder, WorkedExample) {
    const GgaRecord record =
        readGga("$GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,*4A");
    // 30.25 minutes give 0.25 × 60 = 15 seconds. 5.8333 minutes give 49.998 seconds, which rounds
    // half to even to 50.
    const GgaGroups expected{GgaTime{12, 0, 0}, GgaPosition{47, 30, 15, 11, 5, 50}, 512.3};
    EXPECT_EQ(groupsOf(record), expected);
    EXPECT_EQ(record.quality, 1u);
    // The fix time is in milliseconds since midnight: 12 h is 43,200,000 ms.
    EXPECT_EQ(record.fixTimeMs, 12 * 3600 * 1000);
    EXPECT_TRUE(ggaHasFix(record));
}

TEST(GgaDecoder, EachGroupFailsOnItsOwn) {
    const GgaTime noon{12, 0, 0};
    const GgaPosition munich{47, 30, 15, 11, 5, 50};
    struct Case {
        std::string line;
        GgaGroups expected;
        const char* legend;
    };
    // Each row breaks one field, and the other groups must still decode. A bad latitude or
    // longitude empties the whole position group. In the worked rows, 4730.0250 gives 0.025 × 60 =
    // 1.5 s, rounded to 2, and 01105.0750 gives 4.5 s, rounded to 4. "9999.9999" gives 99 degrees,
    // 99 minutes and 59.994 s, rounded to 60, and longitude degrees 999 keep 999 mod 256 = 231.
    const Case cases[] = {
        {gga("120000.00", "4730.2500", "01105.8333", "512.3"),
         {noon, munich, 512.3},
         "decimals after the seconds"},
        {gga("235959", "4730.25", "01105.8333", "512.3"),
         {GgaTime{23, 59, 59}, munich, 512.3},
         "two decimals of a minute"},
        {gga("120000", "4730.25009", "01105.83339", "512.3"),
         {noon, munich, 512.3},
         "only four decimals of a minute are used"},
        {gga("120000", "4730", "01105", "512.3"),
         {noon, GgaPosition{47, 30, 0, 11, 5, 0}, 512.3},
         "no fraction of a minute"},
        {gga("120000", "4730.0250", "01105.0750", "512.3"),
         {noon, GgaPosition{47, 30, 2, 11, 5, 4}, 512.3},
         "1.5 and 4.5 seconds round to even"},
        {gga("120000", "", "", ""), {noon, std::nullopt, std::nullopt}, "no fix: empty fields"},
        {gga("1200", "4730.2500", "01105.8333", "512.3"),
         {std::nullopt, munich, 512.3},
         "time too short"},
        {gga("12A000", "4730.2500", "01105.8333", "512.3"),
         {std::nullopt, munich, 512.3},
         "letter in the time"},
        {gga("120000", "47X0.2500", "01105.8333", "512.3"),
         {noon, std::nullopt, 512.3},
         "bad latitude minutes zero the longitude too"},
        {gga("120000", "4730.2500", "01105.8-33", "512.3"),
         {noon, std::nullopt, 512.3},
         "minus inside the fraction of a minute"},
        {gga("120000", "4730.2.00", "01105.8333", "512.3"),
         {noon, std::nullopt, 512.3},
         "second point inside the fraction of a minute"},
        {gga("120000", "-4730.2500", "01105.8333", "512.3"),
         {noon, std::nullopt, 512.3},
         "signed degrees"},
        {gga("120000", "4730.2500", "01105.8333", "-4.0"), {noon, munich, -4.0}, "below sea level"},
        {gga("120000", "4730.2500", "01105.8333", "00176"),
         {noon, munich, 176.0},
         "altitude with leading zeros (Magellan 315)"},
        {gga("120000", "4730.2500", "01105.8333", "5.1.2"),
         {noon, munich, std::nullopt},
         "altitude with a second point"},
        {gga("990000", "9999.9999", "99999.9999", "0"),
         {GgaTime{99, 0, 0}, GgaPosition{99, 99, 60, 231, 99, 60}, 0.0},
         "values kept as sent; 999 degrees keep their low eight bits"},
        {withChecksum("$GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3"),
         {noon, munich, std::nullopt},
         "cut short: altitude carries the checksum"},
        {withChecksum("$GPGGA,120000"), {noon, std::nullopt, std::nullopt}, "only the time"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(groupsOf(readGga(c.line)), c.expected) << c.legend << ": " << c.line;
    }
}

// After a GGA with empty position and altitude fields, nav's position and altitude return to zero
// while the time moves to 13:01:02. The speedKmh and positionKey set by hand are left alone.
TEST(GgaDecoder, FailedGroupsBecomeZeroInTheNavigationState) {
    NavState nav;
    applyGga(readGga(gga("120000", "4730.2500", "01105.8333", "512.3")), nav);
    nav.speedKmh = 18.5;
    nav.positionKey = "475025-110917";

    applyGga(readGga(gga("130102", "", "", "")), nav);
    NavState expected;
    expected.utcHour = 13;
    expected.utcMinute = 1;
    expected.utcSecond = 2;
    expected.speedKmh = 18.5;               // not GGA's
    expected.positionKey = "475025-110917"; // rebuilt with the next RMC only
    EXPECT_EQ(nav, expected);
}

// Speed must lie between zero and 1000 knots inclusive. "-0.0" reads as zero, while a negative
// value or anything above 1000, the 300 nines included, leaves speed empty. Course is taken as
// sent, negatives included. Every line carries 120000, so fixTimeMs is 43,200,000 each time.
TEST(RmcDecoder, SpeedAndCourse) {
    struct Case {
        std::string speed;
        std::string course;
        std::optional<double> knots;
        std::optional<double> degrees;
    };
    const Case cases[] = {
        {"10.0", "90.0", 10.0, 90.0},
        {"0.05", "123.4", 0.05, 123.4},
        {"", "", std::nullopt, std::nullopt},
        {"1.2.3", "1..2", std::nullopt, std::nullopt},
        {"-0.0", "-12.5", 0.0, -12.5},                   // course kept as sent
        {"-1.5", "90.0", std::nullopt, 90.0},            // would run the odometer backwards
        {"1000", "0", 1000.0, 0.0},                      // the fastest speed that counts
        {"1000.01", "0", std::nullopt, 0.0},             // past any vehicle
        {std::string(300, '9'), "0", std::nullopt, 0.0}, // beyond any whole number
    };
    constexpr std::int64_t kNoon = 12 * 3600 * 1000;
    for (const Case& c : cases) {
        const std::string line = withChecksum("$GPRMC,120000,A,4730.2500,N,01105.8333,E," +
                                              c.speed + "," + c.course + ",010106,,");
        EXPECT_EQ(groupsOf(readRmc(line)), (RmcGroups{c.knots, c.degrees, kNoon})) << line;
    }
    // A void sentence is read as it is; the intake decides that it changes nothing.
    const RmcRecord voidRmc = readRmc(withChecksum("$GPRMC,120000,V,,,,,0.0,0.0,010106,,"));
    // A void status still yields the decoded fields; only active is false.
    EXPECT_EQ(groupsOf(voidRmc), (RmcGroups{0.0, 0.0, kNoon}));
    EXPECT_FALSE(voidRmc.active);
    // Cut short: the course is the last field and carries the checksum.
    EXPECT_EQ(groupsOf(readRmc(withChecksum("$GPRMC,120000.5,A,,,,,10.0,90.0"))),
              (RmcGroups{10.0, std::nullopt, kNoon + 500}));
}

// The time field "1" cannot be read, yet the speed group still decodes, and "-0.0" must come back
// with a clear sign bit.
TEST(RmcDecoder, NegativeZeroSpeedIsPlainZero) {
    const auto speed = readRmc(withChecksum("$GPRMC,1,A,,,,,-0.0,,")).speedKnots;
    ASSERT_TRUE(speed.has_value());
    EXPECT_FALSE(std::signbit(*speed));
}

// The expected values match knots × 1.852 rounded to one decimal. For example, 10 kn gives 18.52,
// shown as 18.5, 54 kn gives 100.008, shown as 100.0, and 0.26 kn gives 0.48152, shown as 0.5.
TEST(SpeedKmhFromKnots, OneDecimalWithTheInstrumentsFactors) {
    struct Case {
        double knots;
        double kmh;
    };
    const Case cases[] = {
        {10.0, 18.5}, {54.0, 100.0}, {0.05, 0.1}, {0.0, 0.0}, {0.26, 0.5}, {70.0, 129.6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(speedKmhFromKnots(c.knots), c.kmh) << c.knots;
    }
}

// The distance over the interval is rounded to whole millimetres before being converted to km. For
// example, 10 kn over 1 s is 5144.44 mm, kept as 5144 mm = 0.005144 km. 0.514 mm rounds up to 1
// mm, while 0.499 mm and a zero interval count nothing.
TEST(OdometerCounters, WholeMillimetresOfTheFixTime) {
    struct Case {
        double knots;
        std::int64_t ms;
        double km;
    };
    const Case cases[] = {
        {10.0, 1000, 0.005144},    // 5144.44 mm
        {10.0, 2000, 0.010289},    // 10288.88 mm: a receiver with RMC every 2 s
        {54.0, 100, 0.002778},     // 2777.9976 mm: a 10 Hz receiver
        {54.0, 1000, 0.02778},     // 27779.976 mm
        {10.0, 0, 0.0},            // the same epoch again
        {0.0009, 1000, 0.0},       // 0.46 mm
        {0.00097, 1000, 0.000000}, // 0.499 mm
        {0.001, 1000, 0.000001},   // 0.514 mm
        {1000.0, 5000, 2.57222},   // the fastest speed over the longest interval
    };
    for (const Case& c : cases) {
        EXPECT_EQ(odometerIncrementKm(c.knots, c.ms), c.km) << c.knots << " kn " << c.ms << " ms";
    }
}

// Rounding each step to whole millimetres still gives the same hour at every rate. 2778 mm ×
// 36,000 steps at 100 ms, 5556 × 18,000 at 200 ms, 27,780 × 3600 at 1 s and 55,560 × 1800 at 2 s
// all make 100.008 km, added to both trip and total.
TEST(OdometerCounters, AnHourAt54KnotsIs100KmAtAnyFixRate) {
    for (const std::int64_t ms : {100, 200, 1000, 2000}) {
        OdometerCounters counters;
        counters.tripKm = 0.0;
        counters.totalKm = 12345.6;
        for (std::int64_t elapsed = 0; elapsed < 3600 * 1000; elapsed += ms) {
            counters.advance(54.0, ms);
        }
        EXPECT_NEAR(counters.tripKm, 100.008, 1e-6) << ms;
        EXPECT_NEAR(counters.totalKm, 12345.6 + 100.008, 1e-6) << ms;
    }
}

TEST(PositionKey, WorkedExamples) {
    NavState nav;
    EXPECT_EQ(positionKey(nav), "0-0");

    nav.latDegrees = 47;
    nav.latMinutes = 30;
    nav.latSeconds = 15;
    nav.lonDegrees = 11;
    nav.lonMinutes = 5;
    nav.lonSeconds = 50;
    EXPECT_EQ(positionKey(nav), "475025-110917");

    nav.latDegrees = 0;
    nav.latMinutes = 0;
    nav.latSeconds = 1;
    nav.lonDegrees = 255;
    nav.lonMinutes = 255;
    nav.lonSeconds = 255;
    EXPECT_EQ(positionKey(nav), "2-2592925"); // 5/3 -> 2; 2550000 + 42925
}

// The triple loop covers all 16,777,216 combinations. Every mismatch is counted, but only the
// first five are reported, so a systematic difference does not flood the output.
TEST(PositionKey, WholeNumberRuleEqualsTheRoundedDecimalRuleOverTheWholeDomain) {
    // The stored places carry keys made by Round((d + m / 60 + s / 6000) * 10000); the whole
    // number form must give the same part for every 8-bit degrees, minutes and seconds.
    long mismatches = 0;
    for (int d = 0; d < 256; ++d) {
        for (int m = 0; m < 256; ++m) {
            for (int s = 0; s < 256; ++s) {
                const double decimal = roundHalfEven((d + m / 60.0 + s / 6000.0) * 10000.0);
                const auto whole =
                    positionKeyPart(static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m),
                                    static_cast<std::uint8_t>(s));
                if (static_cast<double>(whole) != decimal && ++mismatches <= 5) {
                    ADD_FAILURE() << d << " " << m << " " << s << ": " << whole << " vs "
                                  << decimal;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Only the status letter A counts as active. V, an empty status and a line that ends right after
// the time field are all inactive.
TEST(RmcDecoder, StatusActiveOnlyForA) {
    EXPECT_TRUE(
        rmcStatusActive(withChecksum("$GPRMC,120000,A,4730.2500,N,01105.8333,E,1,2,010106,,")));
    EXPECT_TRUE(rmcStatusActive(withChecksum("$GNRMC,120000.00,A,,,,,,,010106,,,D,V")));
    EXPECT_FALSE(rmcStatusActive(withChecksum("$GPRMC,120000,V,,,,,0.0,0.0,010106,,")));
    EXPECT_FALSE(rmcStatusActive(withChecksum("$GPRMC,120000,,,,,,,,010106,,")));
    EXPECT_FALSE(rmcStatusActive("$GPRMC,120000*00"));
}

TEST(RmcDecoder, PositionAtFullPrecisionWithHemispheres) {
    struct Case {
        const char* fields; // latitude, N/S, longitude, E/W
        std::optional<GeoPoint> position;
    };
    const Case cases[] = {
        {"4730.2500,N,01105.8333,E", GeoPoint{47.5041666666666667, 11.0972216666666667}},
        {"3753.6001,S,14509.3840,E", GeoPoint{-37.89333500, 145.15640000}},
        {"4405.556,N,12118.398,W", GeoPoint{44.0926, -121.3066333333333333}},
        {"5155.55442,N,00434.65873,E", GeoPoint{51.925907, 4.5776455}},
        {"0000.0000,N,00000.0000,E", GeoPoint{0.0, 0.0}},
        {",,,", std::nullopt},
        {"4730.2500,,01105.8333,E", std::nullopt},
        {"4730.2500,n,01105.8333,E", std::nullopt},
        {"4760.0000,N,01105.8333,E", std::nullopt},  // 60 minutes
        {"9100.0000,N,01105.8333,E", std::nullopt},  // above the pole
        {"4730.2500,N,18100.0000,E", std::nullopt},  // past the date line
        {"36000.0000,N,01105.8333,E", std::nullopt}, // TripNav TN-200 without a fix
        {"4730.-250,N,01105.8333,E", std::nullopt},
        {"47,N,01105.8333,E", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string line =
            withChecksum(std::string("$GPRMC,120000,A,") + c.fields + ",10.0,90.0,010106,,");
        const auto position = readRmc(line).position;
        ASSERT_EQ(position.has_value(), c.position.has_value()) << line;
        if (position) {
            EXPECT_NEAR(position->latDeg, c.position->latDeg, 1e-9) << line;
            EXPECT_NEAR(position->lonDeg, c.position->lonDeg, 1e-9) << line;
        }
    }
}

// Two-digit years 80 to 99 map to 1980-1999 and 00 to 79 to 2000-2079. Day and month are checked
// against the calendar, so 29 February needs a leap year and 31 April is refused. The field must
// be exactly six digits.
TEST(RmcDecoder, DateOfFieldTen) {
    struct Case {
        const char* date; // field 10
        std::optional<FixDate> expected;
    };
    const Case cases[] = {
        {"010106", FixDate{2006, 1, 1}},
        {"311299", FixDate{1999, 12, 31}}, // 80-99: last century
        {"010180", FixDate{1980, 1, 1}},
        {"311279", FixDate{2079, 12, 31}},
        {"290224", FixDate{2024, 2, 29}}, // leap year
        {"290200", FixDate{2000, 2, 29}}, // 2000 is one
        {"290225", std::nullopt},
        {"310206", std::nullopt},
        {"310406", std::nullopt},
        {"000000", std::nullopt},
        {"001206", std::nullopt},
        {"011306", std::nullopt},
        {"", std::nullopt},
        {"01010", std::nullopt},
        {"0101066", std::nullopt},
        {"01.106", std::nullopt},
        {"-10106", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string line = withChecksum(std::string("$GPRMC,120000,A,4730.2500,N,01105.8333,E,"
                                                          "10.0,90.0,") +
                                              c.date + ",,");
        EXPECT_EQ(readRmc(line).date, c.expected) << line;
    }
    // The date as the last field, right before the checksum.
    EXPECT_EQ(readRmc(withChecksum("$GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,050325"))
                  .date,
              (FixDate{2025, 3, 5}));
}

// Days are counted from 1970-01-01 and are negative before it. 2000-01-01 is 10957, and 2000-03-01
// adds 31 + 29 = 60 because 2000 is a leap year.
TEST(FixDate, DaysSinceEpoch) {
    EXPECT_EQ(daysSinceEpoch(FixDate{1970, 1, 1}), 0);
    EXPECT_EQ(daysSinceEpoch(FixDate{2000, 1, 1}), 10957);
    EXPECT_EQ(daysSinceEpoch(FixDate{2000, 3, 1}), 11017);
    EXPECT_EQ(daysSinceEpoch(FixDate{2025, 3, 20}), 20167);
    EXPECT_EQ(daysSinceEpoch(FixDate{1969, 12, 31}), -1);
}

TEST(SurfaceDistance, GreatCircleOnTheMeanEarthSphere) {
    const GeoPoint equator{0.0, 0.0};
    // A minute of arc on the mean sphere is 1.85325 km.
    EXPECT_NEAR(surfaceDistanceKm(equator, GeoPoint{1.0 / 60.0, 0.0}), 1.853251, 1e-6);
    EXPECT_NEAR(surfaceDistanceKm(equator, GeoPoint{0.0, 1.0 / 60.0}), 1.853251, 1e-6);
    EXPECT_EQ(surfaceDistanceKm(equator, equator), 0.0);
    // Across the date line and the equator, and half the globe.
    EXPECT_NEAR(surfaceDistanceKm(GeoPoint{0.0, 179.99}, GeoPoint{0.0, -179.99}), 2.2239, 1e-4);
    EXPECT_NEAR(surfaceDistanceKm(GeoPoint{-0.5, 10.0}, GeoPoint{0.5, 10.0}), 111.1951, 1e-4);
    EXPECT_NEAR(surfaceDistanceKm(GeoPoint{0.0, 0.0}, GeoPoint{0.0, 180.0}), 20015.115, 1e-3);
    // Munich to Berlin, about 504 km.
    EXPECT_NEAR(surfaceDistanceKm(GeoPoint{48.1372, 11.5756}, GeoPoint{52.5200, 13.4050}), 504.4,
                0.5);
}

} // namespace
} // namespace rovan
