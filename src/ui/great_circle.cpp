/*
 * Computes the distance shown on the face from two positions by the spherical law of cosines.
 */
#include "ui/great_circle.h"

#include "nmea/rounding.h"

#include <cmath>
#include <numbers>

namespace rovan {

namespace {

double toRadians(double degrees) {
    return degrees / 180.0 * std::numbers::pi;
}

} // namespace

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2) {
    const double phi1 = toRadians(lat1);
    const double lambda1 = toRadians(lon1);
    const double phi2 = toRadians(lat2);
    const double lambda2 = toRadians(lon2);
    const double g = std::sin(phi1) * std::sin(phi2) +
                     std::cos(phi1) * std::cos(phi2) * std::cos(lambda1 - lambda2);
    // The negated test also catches NaN, since every comparison with NaN is false, so g = NaN
    // returns 0.
    if (!(std::fabs(g) < 1.0)) {
        return 0.0;
    }
    const double centralAngle = std::atan2(std::sqrt(1.0 - g * g), g);
    const double km = centralAngle * kEarthRadiusKm;
    // Rounds to hundredths: a km * 100 of 1234.5 rounds to even 1234, giving 12.34.
    return roundHalfEven(km * 100.0) / 100.0;
}

} // namespace rovan
