/*
 * Builds the text key of the last GGA position from its degrees, minutes and seconds, in
 * whole-number arithmetic.
 */
#include "nmea/position_key.h"

#include <charconv>

namespace rovan {

std::int64_t positionKeyPart(std::uint8_t degrees, std::uint8_t minutes, std::uint8_t seconds) {
    const std::int64_t thirds = 500 * std::int64_t{minutes} + 5 * std::int64_t{seconds};
    // Adding 1 before the division rounds to the nearest: (47, 30, 15) gives thirds 15075, (15075
    // + 1) / 3 = 5025, part 475025.
    return 10000 * std::int64_t{degrees} + (thirds + 1) / 3; // remainder 2 rounds up
}

std::string positionKey(const NavState& nav) {
    char text[48];
    char* p = std::to_chars(text, text + 20,
                            positionKeyPart(nav.latDegrees, nav.latMinutes, nav.latSeconds))
                  .ptr;
    *p++ = '-';
    p = std::to_chars(p, p + 20, positionKeyPart(nav.lonDegrees, nav.lonMinutes, nav.lonSeconds))
            .ptr;
    return std::string(text, p);
}

} // namespace rovan
