#pragma once

namespace rovan {

// Earth radius of the distance shown on the face, in km.
inline constexpr double kEarthRadiusKm = 6371.3;

// Distance in km between two positions in decimal degrees, by the spherical law of cosines,
// rounded to 0.01 km (halves to even). The degrees are used as given, without hemisphere
// signs. The central angle comes from the two-argument arctangent, so positions more than a
// quarter of the circumference apart still get a positive distance; |g| >= 1 (identical
// positions, or rounding just past 1) and NaN give 0.
double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2);

} // namespace rovan
