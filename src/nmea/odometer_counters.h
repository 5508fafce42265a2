#pragma once

#include <cstdint>

namespace rovan {

// Trip and total distance in km. Each RMC sentence counts the fix time since the previous
// one (see FixInterval).
class OdometerCounters {
public:
    // Adds the distance covered in `ms` milliseconds at `knots`, rounded to whole millimetres
    // (halves to even).
    void advance(double knots, std::int64_t ms);

    double tripKm = 0.0;
    double totalKm = 0.0;
};

// Distance in km covered in `ms` milliseconds at `knots`:
// roundHalfEven(knots * 0.514444 * ms) / 1000000, in that order.
double odometerIncrementKm(double knots, std::int64_t ms);

} // namespace rovan
