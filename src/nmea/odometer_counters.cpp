/*
 * Turns knots and elapsed milliseconds into kilometres rounded to whole millimetres, added to the
 * trip and total counters.
 */
#include "nmea/odometer_counters.h"

#include "nmea/rounding.h"
#include "nmea/speed_units.h"

namespace rovan {

double odometerIncrementKm(double knots, std::int64_t ms) {
    // Metres per second times milliseconds: millimetres, rounded.
    return roundHalfEven(knots * kMetresPerSecondPerKnot * static_cast<double>(ms)) / 1000000.0;
}

void OdometerCounters::advance(double knots, std::int64_t ms) {
    // The same rounded step goes into both counters, so they grow alike.
    const double km = odometerIncrementKm(knots, ms);
    tripKm += km;
    totalKm += km;
}

} // namespace rovan
