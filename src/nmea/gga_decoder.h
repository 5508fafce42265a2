#pragma once

#include "nmea/geo_point.h"
#include "nmea/nav_state.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace rovan {

struct GgaTime {
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    bool operator==(const GgaTime&) const = default;
};

struct GgaPosition {
    std::uint8_t latDegrees = 0;
    std::uint8_t latMinutes = 0;
    std::uint8_t latSeconds = 0;
    std::uint8_t lonDegrees = 0;
    std::uint8_t lonMinutes = 0;
    std::uint8_t lonSeconds = 0;
    bool operator==(const GgaPosition&) const = default;
};

// What one GGA sentence gave; a group that did not convert is empty.
struct GgaRecord {
    std::optional<GgaTime> time;
    std::optional<GgaPosition> position;
    std::optional<double> altitudeM;
    std::optional<std::uint64_t> quality;  // fix quality, field 7
    std::optional<std::int64_t> fixTimeMs; // milliseconds since midnight, see readFixTimeMs
    std::optional<GeoPoint> point;         // signed, at full precision (for the sun)
    bool operator==(const GgaRecord&) const = default;
};

// Reads a checked GGA sentence. Fields (numbered as GetNmeaField counts them):
//
//   $GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,*4A
//   1      2      3         4 5          6 7 8  9   10
//
//   2  time hhmmss[.ss]: hour = characters 1-2, minute 3-4, second 5-6
//   3  latitude ddmm.mmmm: degrees 1-2, minutes 3-4, seconds = Round(0.mmmm * 60) from the
//      characters 6-9 (at most four digits of the fraction of a minute)
//   5  longitude dddmm.mmmm: degrees 1-3, minutes 4-5, seconds from the characters 7-10
//   7  fix quality: 0 no fix, 1 GPS, 2 DGPS, 3 PPS, 4 RTK, 5 float RTK, 6 dead reckoning,
//      7 manual input, 8 simulation
//   10 altitude above mean sea level, metres
//
// The hemisphere letters (4, 6) only sign `point`. The 8-bit values take the low eight bits of
// what was sent.
GgaRecord readGga(std::string_view line);

// True when the sentence carries a fix: quality 1 to 8 and a time and position that
// converted. Receivers without a fix send quality 0 with empty fields (or zeros): such a
// sentence changes nothing the driver sees.
bool ggaHasFix(const GgaRecord& record);

// Stores a GGA record in `nav`; a group that did not convert becomes 0.
void applyGga(const GgaRecord& record, NavState& nav);

} // namespace rovan
