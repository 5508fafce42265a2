/*
 * Reads NMEA latitude and longitude fields into signed decimal degrees and measures the
 * great-circle distance between two points. readDegrees checks the layout and range of one field,
 * and signedBy applies its hemisphere letter. readGeoPoint needs both axes to succeed or returns
 * nothing.
 */
#include "nmea/geo_point.h"

#include "nmea/number_parsing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rovan {

namespace {

constexpr double kMeanEarthRadiusKm = 6371.0088;

// Degrees of a field of `degreeDigits` digits of whole degrees, two of whole minutes and
// optionally "." and the fraction of a minute ("4730.2500" -> 47.50416...).
std::optional<double> readDegrees(std::string_view field, std::size_t degreeDigits,
                                  double limit) {
    const std::size_t point = degreeDigits + 2;
    // point is where the '.' must stand: index 4 for latitude and 5 for longitude; a field of
    // exactly that length has no fraction.
    if (field.size() < point || (field.size() > point && field[point] != '.'))
        return std::nullopt;
    const auto degrees = parseInteger(field.substr(0, degreeDigits));
    const auto wholeMinutes = parseInteger(field.substr(degreeDigits, 2));
    const std::string_view fraction = field.substr(std::min(field.size(), point + 1));
    // Degrees, whole minutes and fraction must each read as integers on their own, which enforces
    // the layout before the minutes are read as one decimal below.
    if (!degrees || !wholeMinutes || (!fraction.empty() && !parseInteger(fraction)))
        return std::nullopt;
    // For "4730.2500" this reads "30.2500" as 30.25 minutes, so the value is 47 + 30.25 / 60 =
    // 47.504166...
    const auto minutes = parseDecimal(field.substr(degreeDigits));
    if (!minutes || *minutes >= 60.0)
        return std::nullopt;
    const double value = static_cast<double>(*degrees) + *minutes / 60.0;
    if (value > limit)
        return std::nullopt;
    return value;
}

std::optional<double> signedBy(std::optional<double> value, std::string_view hemisphere,
                               char positive, char negative) {
    if (!value || hemisphere.size() != 1)
        return std::nullopt;
    if (hemisphere[0] == positive)
        return *value;
    if (hemisphere[0] == negative)
        return -*value;
    return std::nullopt;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

std::optional<GeoPoint> readGeoPoint(std::string_view latitude, std::string_view northSouth,
                                     std::string_view longitude, std::string_view eastWest) {
    const auto lat = signedBy(readDegrees(latitude, 2, 90.0), northSouth, 'N', 'S');
    const auto lon = signedBy(readDegrees(longitude, 3, 180.0), eastWest, 'E', 'W');
    if (!lat || !lon)
        return std::nullopt;
    return GeoPoint{*lat, *lon};
}

double surfaceDistanceKm(const GeoPoint& a, const GeoPoint& b) {
    const double sinLat = std::sin(radians(b.latDeg - a.latDeg) / 2.0);
    const double sinLon = std::sin(radians(b.lonDeg - a.lonDeg) / 2.0);
    const double h = sinLat * sinLat +
                     std::cos(radians(a.latDeg)) * std::cos(radians(b.latDeg)) * sinLon * sinLon;
    // For nearly antipodal points, rounding can push h slightly above 1, where asin is undefined;
    // min caps it at 1.
    return 2.0 * kMeanEarthRadiusKm * std::asin(std::sqrt(std::min(h, 1.0)));
}

} // namespace rovan
