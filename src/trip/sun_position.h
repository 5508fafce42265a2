#pragma once

#include "nmea/fix_date.h"
#include "nmea/geo_point.h"

#include <cstdint>

namespace rovan {

// The elevation of the sun's centre above the horizon in degrees, without refraction, at a
// place (decimal degrees, north and east positive) and a moment given as a UTC date and the
// milliseconds since its midnight (outside 0..86400000 it runs into the days around it).
// Low-precision almanac formulas: about 0.01 degree between 1950 and 2050.
double sunElevationDeg(const GeoPoint& where, const FixDate& date, std::int64_t msOfDay);

} // namespace rovan
