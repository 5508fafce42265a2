#pragma once

#include "nmea/fix_distance.h"

#include <cstdint>

namespace rovan {

// Trip and total distance in km.
class OdometerCounters {
public:
    void add(double km) {
        tripKm += km;
        totalKm += km;
    }
    // Adds the distance covered in `ms` milliseconds at `knots`.
    void advance(double knots, std::int64_t ms) { add(odometerIncrementKm(knots, ms)); }

    double tripKm = 0.0;
    double totalKm = 0.0;
};

} // namespace rovan
