#pragma once

#include "nmea/rounding.h"

#include <climits>
#include <cmath>

namespace rovan {

// round() of the drawing code as an int: nearest integer, halves to the even one.
// Values beyond the int range stick at its ends and NaN gives 0, so a wild input can
// only put a point far off the surface, never overflow.
inline int roundToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = roundHalfEven(value);
    if (rounded <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    if (rounded >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(rounded);
}

} // namespace rovan
