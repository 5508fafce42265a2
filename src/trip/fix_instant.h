#pragma once

#include "nmea/nav_state.h"

#include <cstdint>
#include <optional>

namespace rovan {

// The instant of the last valid RMC in milliseconds since 1970-01-01 UTC: its fix time on
// the date of the last RMC that had one. A time that lies more than half a day from that
// RMC's time belongs to the day before or after (an RMC without a date after midnight).
// Empty before any date or when the RMC's time could not be read.
std::optional<std::int64_t> rmcInstantMs(const NavState& nav);

} // namespace rovan
