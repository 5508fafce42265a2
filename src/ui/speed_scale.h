#pragma once

namespace rovan {

// Full-scale speed of the course needle in km/h for `speedKmh`: up to 55 -> 55, up to 77 -> 77,
// up to 100 -> 100, up to 130 -> 130, up to 180 -> 200, above -> 250. Each bound belongs to its
// own band (55.0 -> 55); NaN gives 55.
int SpeedScale(double speedKmh);

} // namespace rovan
