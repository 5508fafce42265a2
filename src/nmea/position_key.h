#pragma once

#include "nmea/nav_state.h"

#include <cstdint>
#include <string>

namespace rovan {

// One part of a position key: Round((degrees + minutes / 60 + seconds / 6000) * 10000).
// The seconds are divided by 6000, not 3600: the key is a grid value of its own, and stored
// places carry keys made by exactly this rule. Computed in whole numbers as
// degrees * 10000 + nearest((500 * minutes + 5 * seconds) / 3); the quotient's fraction is
// 0, 1/3 or 2/3, so no tie and no floating-point doubt arises. (47, 30, 15) -> 475025.
std::int64_t positionKeyPart(std::uint8_t degrees, std::uint8_t minutes, std::uint8_t seconds);

// The key of the GGA position in `nav`: latitude part, "-", longitude part, e.g.
// "475025-110917". Hemispheres are not kept. No position (all zeros) gives "0-0".
std::string positionKey(const NavState& nav);

} // namespace rovan
