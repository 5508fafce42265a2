#pragma once

#include "nmea/fix_date.h"
#include "nmea/geo_point.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace rovan {

// What one RMC sentence gave; a group that did not convert is empty.
struct RmcRecord {
    std::optional<double> speedKnots;
    std::optional<double> courseDeg;
    std::optional<std::int64_t> fixTimeMs; // milliseconds since midnight, see readFixTimeMs
    bool active = false;                   // status "A": the receiver has a fix
    std::optional<GeoPoint> position;      // at full precision, for the odometer across gaps
    std::optional<FixDate> date;           // see readFixDate
    bool operator==(const RmcRecord&) const = default;
};

// Reads a checked RMC sentence. Fields (numbered as GetNmeaField counts them):
//
//   $GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*19
//   1      2      3 4         5 6          7 8    9    10
//
//   2  fix time, UTC (for the odometer and the chart)
//   3  status: "A" a fix, "V" void (no fix: the other fields are empty or stale)
//   4-7 position with hemispheres (only for the distance across a gap in the fixes; the
//      face's position comes from the last GGA sentence)
//   8  speed over ground, knots
//   9  course over ground, degrees as sent
//   10 date ddmmyy, UTC (for the sun's elevation)
//
// A speed field that converts to a negative value or to more than kFastestKnots is treated
// as not converted: it would run the odometer backwards or past any meaning.
RmcRecord readRmc(std::string_view line);

// True when the status letter (field 3) of a checked RMC sentence is "A": the receiver has a
// fix. Only such sentences change what the driver sees.
bool rmcStatusActive(std::string_view line);

// No land vehicle (nor aircraft below the speed of sound) goes faster.
inline constexpr double kFastestKnots = 1000.0;

// Km/h with one decimal: Round(knots / 0.277778 * 0.514444 * 10) / 10 (10.0 kn -> 18.5).
double speedKmhFromKnots(double knots);

} // namespace rovan
