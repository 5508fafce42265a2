#pragma once

#include <string_view>

namespace rovan {

// German name of the 16-point direction of `courseDeg` (UTF-8): "Norden", "NNO", ... "NNW".
// Each sector of 22.5 degrees includes its lower bound; anything below 11.25 (negative values
// and NaN too) and anything from 348.75 on is "Norden".
std::string_view DirectionName(double courseDeg);

} // namespace rovan
