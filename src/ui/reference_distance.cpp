/*
 * Converts a position key into km from the reference place: the key is split at its first dash,
 * both parts are parsed as integers, scaled from 1/10000 degree to degrees ("475025-110917" gives
 * 47.5025 and 11.0917) and passed to the great-circle distance; any unusable key gives 0.
 */
#include "ui/reference_distance.h"

#include "ui/great_circle.h"
#include "nmea/number_parsing.h"

namespace rovan {

double ReferenceDistance(std::string_view positionKey) {
    if (positionKey == "0-0") {
        return 0.0;
    }
    const std::size_t dash = positionKey.find('-');
    if (dash == std::string_view::npos) {
        return 0.0;
    }
    const auto latitude = parseInteger(positionKey.substr(0, dash));
    const auto longitude = parseInteger(positionKey.substr(dash + 1));
    if (!latitude || !longitude) {
        return 0.0;
    }
    // Parts are in 1/10000 degree.
    return GreatCircleDistance(kReferenceLatitude, kReferenceLongitude,
                               static_cast<double>(*latitude) / 10000.0,
                               static_cast<double>(*longitude) / 10000.0);
}

} // namespace rovan
