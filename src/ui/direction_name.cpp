/*
 * Maps a course in degrees to one of 16 German compass names by testing the sector upper bounds in
 * ascending order.
 */
#include "ui/direction_name.h"

#include <array>

namespace rovan {

std::string_view DirectionName(double courseDeg) {
    // Names of the sectors that end at 11.25 + 22.5 * k.
    static constexpr std::array<std::string_view, 15> kNames = {
        "Norden", "NNO", "NO", "ONO", "Osten",  "OSO", "SO", "SSO",
        "Süden",  "SSW", "SW", "WSW", "Westen", "WNW", "NW",
    };
    for (std::size_t k = 0; k < kNames.size(); ++k) {
        // A course of 30 fails k = 0 (bound 11.25) and passes k = 1 (bound 33.75), giving "NNO".
        if (courseDeg < 11.25 + 22.5 * static_cast<double>(k)) {
            return kNames[k];
        }
    }
    // NaN fails every comparison and ends as "Norden".
    if (courseDeg < 348.75) {
        return "NNW";
    }
    return "Norden";
}

} // namespace rovan
