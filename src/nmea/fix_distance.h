#pragma once

#include "nmea/fix_time.h"
#include "nmea/geo_point.h"

#include <cstdint>
#include <optional>

namespace rovan {

// Distance in km covered in `ms` milliseconds at `knots`, rounded to whole millimetres
// (halves to even): roundHalfEven(knots * 0.514444 * ms) / 1000000, in that order.
double odometerIncrementKm(double knots, std::int64_t ms);

// What one valid RMC sentence adds to the odometer. Up to FixInterval::kLongestMs after the
// previous one: its speed over the fix time between them. Across a longer gap (sentences lost
// in bad reception, a tunnel) the speed of one moment says little, so the great-circle
// distance between the two fixes' positions counts instead, when it implies no more than
// kFastestGapKmh; a position jump, or a fix without a position, adds nothing for the gap.
class OdometerStep {
public:
    static constexpr double kFastestGapKmh = 300.0;

    // Km to add for a valid RMC sentence with this time, position and speed.
    double next(std::optional<std::int64_t> timeMs, const std::optional<GeoPoint>& position,
                double knots);

private:
    FixInterval interval_;
    std::optional<GeoPoint> previousPosition_; // of the previous fix with a readable time
};

} // namespace rovan
