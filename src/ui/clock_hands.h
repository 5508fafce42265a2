#pragma once

#include "cli/clock_time.h"

namespace rovan {

// Dial angles (degrees clockwise from 12 o'clock) of the two clock hands.
struct HandAngles {
    double hourAngle = 0.0;
    double minuteAngle = 0.0;

    bool operator==(const HandAngles&) const = default;
};

// Hands for a local time (clockTime()). The hour angle is below 360; the minute angle counts
// the seconds too.
HandAngles ClockHandAngles(const ClockTime& time);

} // namespace rovan
