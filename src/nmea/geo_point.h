#pragma once

#include <optional>
#include <string_view>

namespace rovan {

// A position in decimal degrees, north and east positive.
struct GeoPoint {
    double latDeg = 0.0;
    double lonDeg = 0.0;
    bool operator==(const GeoPoint&) const = default;
};

// The position of a latitude field "ddmm.mmmm" with its "N"/"S" and a longitude field
// "dddmm.mmmm" with its "E"/"W", at the full precision sent. Empty when a field is missing or
// malformed, a hemisphere is not one of its two letters, or the value is off the globe
// (minutes of 60 or more, latitude above 90, longitude above 180).
std::optional<GeoPoint> readGeoPoint(std::string_view latitude, std::string_view northSouth,
                                     std::string_view longitude, std::string_view eastWest);

// Great-circle distance in km on a sphere of the earth's mean radius (haversine, so close
// points keep their precision).
double surfaceDistanceKm(const GeoPoint& a, const GeoPoint& b);

} // namespace rovan
