#pragma once

#include <cstdint>

namespace rovan {

// Dial angles (degrees clockwise from 12 o'clock) of the two clock hands.
struct HandAngles {
    double hourAngle = 0.0;
    double minuteAngle = 0.0;

    bool operator==(const HandAngles&) const = default;
};

// Hands for the receiver's UTC time. The dial shows UTC plus one hour, plus one more while
// `daylightSaving` is in effect (central European time); the host's own zone offset is not
// used. The hour angle is wrapped once below 360; the minute angle counts the seconds too.
HandAngles ClockHandAngles(std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
                           bool daylightSaving);

} // namespace rovan
