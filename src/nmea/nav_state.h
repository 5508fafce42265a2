#pragma once

#include "nmea/fix_date.h"
#include "nmea/geo_point.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rovan {

// The latest decoded GPS values. Everything starts at zero / empty; each value stays
// until the next sentence of its kind with a fix overwrites it. The degrees, minutes and
// seconds keep no hemisphere.
struct NavState {
    // From GGA: fix time as sent (UTC).
    std::uint8_t utcHour = 0;
    std::uint8_t utcMinute = 0;
    std::uint8_t utcSecond = 0;
    // From GGA: position as whole degrees, minutes and rounded seconds of arc.
    std::uint8_t latDegrees = 0;
    std::uint8_t latMinutes = 0;
    std::uint8_t latSeconds = 0;
    std::uint8_t lonDegrees = 0;
    std::uint8_t lonMinutes = 0;
    std::uint8_t lonSeconds = 0;
    double altitudeM = 0.0;      // GGA, metres above mean sea level
    double speedKmh = 0.0;       // RMC, km/h with one decimal
    double courseDeg = 0.0;      // RMC, degrees as sent
    std::string positionKey;     // key of the last RMC ("0-0": no position)
    std::string matchedPlaceKey; // key of the place last shown as recognised
    // From GGA: whether the last altitude field held a number (altitudeM is 0 otherwise).
    bool altitudeConverted = false;
    // For the sun: the signed position of the last GGA or RMC with a fix that had one, and
    // the date and fix time of the last RMC with a fix that had a readable date.
    std::optional<GeoPoint> point;
    std::optional<FixDate> date;
    std::optional<std::int64_t> dateTimeMs; // milliseconds since midnight of `date`
    // The fix time of the last valid RMC, with or without a date (the trip's statistics).
    std::optional<std::int64_t> rmcTimeMs;

    bool operator==(const NavState&) const = default;
};

} // namespace rovan
