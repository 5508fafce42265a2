#pragma once

namespace rovan {

// Window alpha (255 opaque) for a transparency percentage: trunc((100 - percent) * 2.55),
// computed in integers so exact products stay exact (0 -> 255, 15 -> 216, 70 -> 76; a double
// product would give 254 for 0). Not clamped: callers keep the percentage in 0..100.
int TransparencyAlpha(int percent);

} // namespace rovan
