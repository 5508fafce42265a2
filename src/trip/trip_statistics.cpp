/*
 * Accumulates moving and stopped time, moving distance and the highest speed from each fix.
 * MotionClassifier splits the fix's time and distance, and ConfirmedMaximum supplies the peak.
 */
#include "trip/trip_statistics.h"

namespace rovan {

namespace {
constexpr double kMsPerHour = 3'600'000.0;
} // namespace

double averageKmh(double movingKm, std::int64_t movingMs) {
    // No moving time gives 0 rather than a division by zero. For example, 10 km in 1 800 000 ms is
    // 10 / 0.5 = 20 km/h.
    return movingMs > 0 ? movingKm / (static_cast<double>(movingMs) / kMsPerHour) : 0.0;
}

void TripStatistics::fix(std::int64_t instantMs, double speedKmh, double km) {
    const MotionStep step = motion_.next(instantMs, speedKmh, km);
    // A step marked sameEpoch adds nothing and does not reach the maximum.
    if (step.sameEpoch)
        return;
    totals_.movingMs += step.movingMs;
    totals_.stoppedMs += step.stoppedMs;
    totals_.movingKm += step.movingKm;
    maximum_.next(speedKmh, !step.gap);
    // maxKmh only grows until reset.
    if (maximum_.value() > totals_.maxKmh)
        totals_.maxKmh = maximum_.value();
}

void TripStatistics::reset() {
    totals_ = {};
    maximum_.restore(0.0);
    motion_.dropPending();
}

void TripStatistics::restore(const TripTotals& totals) {
    totals_ = totals;
    maximum_.restore(totals.maxKmh);
}

} // namespace rovan
