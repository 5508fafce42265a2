/*
 * Converts a clock time into hour and minute hand angles.
 */
#include "ui/clock_hands.h"

namespace rovan {

HandAngles ClockHandAngles(const ClockTime& time) {
    // 15:30 gives (3 * 60 + 30) / 2 = 105 degrees.
    const double hourAngle = ((time.hour % 12) * 60.0 + time.minute) * 360.0 / 720.0;
    const double minuteAngle = (time.minute * 60.0 + time.second) * 360.0 / 3600.0;
    return {hourAngle, minuteAngle};
}

} // namespace rovan
