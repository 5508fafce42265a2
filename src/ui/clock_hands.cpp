#include "ui/clock_hands.h"

namespace rovan {

HandAngles ClockHandAngles(std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
                           bool daylightSaving) {
    // Degrees of one hour on the dial; it is also the fixed offset from UTC.
    constexpr double kOneHour = 30.0;
    const int h = hour > 12 ? hour - 12 : hour;
    double hourAngle = (h * 60.0 + minute) * 360.0 / 720.0 + kOneHour;
    if (daylightSaving) {
        hourAngle += kOneHour;
    }
    if (hourAngle >= 360.0) {
        hourAngle -= 360.0;
    }
    const double minuteAngle = (minute * 60.0 + second) * 360.0 / 3600.0;
    return {hourAngle, minuteAngle};
}

} // namespace rovan
