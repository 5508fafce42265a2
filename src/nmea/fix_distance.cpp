/*
 * Turns each valid RMC sentence into kilometres for the odometer.
 */
#include "nmea/fix_distance.h"

#include "nmea/rounding.h"
#include "nmea/speed_units.h"

namespace rovan {

namespace {

constexpr double kMsPerHour = 3'600'000.0;

} // namespace

double odometerIncrementKm(double knots, std::int64_t ms) {
    // Metres per second times milliseconds: millimetres, rounded.
    return roundHalfEven(knots * kMetresPerSecondPerKnot * static_cast<double>(ms)) / 1000000.0;
}

double OdometerStep::next(std::optional<std::int64_t> timeMs,
                          const std::optional<GeoPoint>& position, double knots) {
    const FixInterval::Step step = interval_.next(timeMs);
    const std::optional<GeoPoint> previous = previousPosition_;
    // Like FixInterval's time, the stored position changes only with a readable time, so a gap's
    // distance spans the same two fixes as its duration.
    if (timeMs) {
        previousPosition_ = position;
    }
    if (!step.gapMs) {
        return odometerIncrementKm(knots, step.countedMs);
    }
    if (!previous || !position) {
        return 0.0;
    }
    const double km = surfaceDistanceKm(*previous, *position);
    const double hours = static_cast<double>(*step.gapMs) / kMsPerHour;
    return km <= kFastestGapKmh * hours ? km : 0.0;
}

} // namespace rovan
