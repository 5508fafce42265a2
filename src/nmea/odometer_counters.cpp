#include "nmea/odometer_counters.h"

#include "nmea/rounding.h"
#include "nmea/speed_units.h"

namespace rovan {

double odometerIncrementKm(double knots) {
    // One RMC sentence stands for one second of travel: metres in that second, rounded.
    return roundHalfEven(knots * kMetresPerSecondPerKnot) / 1000.0;
}

void OdometerCounters::advance(double knots) {
    const double km = odometerIncrementKm(knots);
    tripKm += km;
    totalKm += km;
}

} // namespace rovan
