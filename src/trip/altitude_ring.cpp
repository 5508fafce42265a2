/*
 * Widens the gauge's range with each altitude and gives its filled share; the first received
 * altitude throws away whatever range came before it.
 */
#include "trip/altitude_ring.h"

#include "nmea/round_to_int.h"

#include <algorithm>
#include <cstdint>

namespace rovan {

void AltitudeRing::update(double altitudeM, bool received) {
    const int rounded = roundToInt(altitudeM);
    if (received && !started_) {
        started_ = true;
        lowest_ = highest_ = current_ = rounded;
        return;
    }
    // The unrounded value is compared, so 5.4 m over a highest of 5 sets 5 again, while 5.6 m sets
    // 6.
    if (highest_ < altitudeM) {
        highest_ = rounded;
    }
    if (lowest_ > altitudeM) {
        lowest_ = rounded;
    }
    current_ = std::clamp(rounded, lowest_, highest_);
}

int AltitudeRing::percent() const {
    if (highest_ == lowest_) {
        return 0;
    }
    const std::int64_t filled = std::int64_t{current_} - lowest_;
    const std::int64_t range = std::int64_t{highest_} - lowest_;
    return static_cast<int>(100 * filled / range);
}

} // namespace rovan
