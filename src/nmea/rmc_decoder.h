#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rovan {

// What one RMC sentence gave; a group that did not convert is empty.
struct RmcRecord {
    std::optional<double> speedKnots;
    std::optional<double> courseDeg;
    std::optional<std::int64_t> fixTimeMs; // milliseconds since midnight, see readFixTimeMs
    bool operator==(const RmcRecord&) const = default;
};

// Reads a checked RMC sentence. Fields (numbered as GetNmeaField counts them):
//
//   $GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*19
//   1      2      3 4         5 6          7 8    9    10
//
//   2  fix time, UTC (for the odometer and the chart)
//   8  speed over ground, knots
//   9  course over ground, degrees as sent
//
// The status letter (3), position and date are not used: a sentence marked void still gives
// speed and course; the position comes from the last GGA sentence.
//
// A speed field that converts to a negative value or to more than kFastestKnots is treated
// as not converted: it would run the odometer backwards or past any meaning.
RmcRecord readRmc(std::string_view line);

// True when the status letter (field 3) of a checked RMC sentence is "A": the receiver has a
// fix. The link's health counts such sentences; the instrument decodes void ones too.
bool rmcStatusActive(std::string_view line);

// No land vehicle (nor aircraft below the speed of sound) goes faster.
inline constexpr double kFastestKnots = 1000.0;

// Km/h with one decimal: Round(knots / 0.277778 * 0.514444 * 10) / 10 (10.0 kn -> 18.5).
double speedKmhFromKnots(double knots);

} // namespace rovan
