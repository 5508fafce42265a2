#pragma once

#include <string_view>

namespace rovan {

// The fixed place the face measures its distance from: Frankfurt am Main, Römerberg (city
// centre), in decimal degrees north and east.
inline constexpr double kReferenceLatitude = 50.1106;
inline constexpr double kReferenceLongitude = 8.6822;

// Great-circle distance in km from the reference place to the cell of `positionKey`
// ("475025-110917": latitude part, "-", longitude part, each in 1/10000 degree).
// The key is split at its "-", so parts of any length work. "0-0" (no position), a key without
// "-", and a part that is not plain digits all give 0.
double ReferenceDistance(std::string_view positionKey);

} // namespace rovan
