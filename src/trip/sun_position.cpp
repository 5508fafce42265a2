/*
 * Computes the sun's elevation from a UTC date and time of day with low-precision almanac
 * formulas. Fractional days from J2000.0 give the sun's mean longitude and anomaly, then its
 * ecliptic longitude, right ascension and declination. Sidereal time and the place's longitude
 * give the hour angle, and the latitude turns these into an elevation.
 */
#include "trip/sun_position.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rovan {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kMsPerDay = 86'400'000.0;
constexpr double kMsPerHour = 3'600'000.0;
// 2000-01-01 12:00 UTC (J2000.0) in days since 1970-01-01.
constexpr double kJ2000Days = 10957.5;

double sinDeg(double deg) {
    return std::sin(deg * kRadiansPerDegree);
}

double cosDeg(double deg) {
    return std::cos(deg * kRadiansPerDegree);
}

} // namespace

double sunElevationDeg(const GeoPoint& where, const FixDate& date, std::int64_t msOfDay) {
    const double hours = static_cast<double>(msOfDay) / kMsPerHour;
    // n counts fractional days from J2000.0. For example, noon on 2000-01-01 gives 10957 − 10957.5
    // + 0.5 = 0.
    const double n = static_cast<double>(daysSinceEpoch(date)) - kJ2000Days +
                     static_cast<double>(msOfDay) / kMsPerDay;

    // Before J2000, fmod can leave a negative angle. That is harmless, since the angle is only fed
    // to sin, cos and atan2.
    const double meanLongitude = std::fmod(280.460 + 0.9856474 * n, 360.0);
    const double meanAnomaly = std::fmod(357.528 + 0.9856003 * n, 360.0);
    const double eclipticLongitude =
        meanLongitude + 1.915 * sinDeg(meanAnomaly) + 0.020 * sinDeg(2.0 * meanAnomaly);
    const double obliquity = 23.439 - 0.0000004 * n;

    const double rightAscension =
        std::atan2(cosDeg(obliquity) * sinDeg(eclipticLongitude), cosDeg(eclipticLongitude)) /
        kRadiansPerDegree;
    const double declination =
        std::asin(sinDeg(obliquity) * sinDeg(eclipticLongitude)) / kRadiansPerDegree;

    const double siderealHours = std::fmod(6.697375 + 0.0657098242 * n + hours, 24.0);
    const double hourAngle = siderealHours * 15.0 + where.lonDeg - rightAscension;

    const double sinElevation = sinDeg(where.latDeg) * sinDeg(declination) +
                                cosDeg(where.latDeg) * cosDeg(declination) * cosDeg(hourAngle);
    // Rounding can push the product just past ±1, where asin would return NaN.
    return std::asin(std::clamp(sinElevation, -1.0, 1.0)) / kRadiansPerDegree;
}

} // namespace rovan
