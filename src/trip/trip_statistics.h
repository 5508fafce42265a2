#pragma once

#include "trip/confirmed_maximum.h"
#include "trip/motion_state.h"

#include <cstdint>

namespace rovan {

// What the trip statistics keep across a restart, as plain values (each stored on its own).
struct TripTotals {
    std::int64_t movingMs = 0;  // "Fahrzeit"
    std::int64_t stoppedMs = 0; // "Standzeit"
    double movingKm = 0.0;      // odometer distance counted while moving
    double maxKmh = 0.0;        // "max km/h"

    bool operator==(const TripTotals&) const = default;
};

// Average speed: the distance counted while moving over the moving time; 0 without any.
// Standstill creep and the distance bridged across a gap (time that counts as neither) do
// not raise it.
double averageKmh(double movingKm, std::int64_t movingMs);

// Moving time, stopped time, average and maximum of the trip, counted on the fix time of
// every valid RMC (MotionClassifier, ConfirmedMaximum). Reset with the trip odometer.
class TripStatistics {
public:
    // A valid RMC: its instant (see rmcInstantMs), speed and the odometer's distance for it.
    void fix(std::int64_t instantMs, double speedKmh, double km);
    // Zero totals; the car's state and the fix before go on.
    void reset();
    void restore(const TripTotals& totals);

    const TripTotals& totals() const { return totals_; }
    double averageKmh() const { return rovan::averageKmh(totals_.movingKm, totals_.movingMs); }
    Motion motion() const { return motion_.state(); }

private:
    MotionClassifier motion_;
    ConfirmedMaximum maximum_;
    TripTotals totals_;
};

} // namespace rovan
