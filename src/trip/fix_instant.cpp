/*
 * Joins the last RMC date with the RMC fix time to give milliseconds since 1970.
 */
#include "trip/fix_instant.h"

namespace rovan {

namespace {
constexpr std::int64_t kDayMs = 86'400'000;
} // namespace

std::optional<std::int64_t> rmcInstantMs(const NavState& nav) {
    if (!nav.date || !nav.dateTimeMs || !nav.rmcTimeMs)
        return std::nullopt;
    std::int64_t dayMs = daysSinceEpoch(*nav.date) * kDayMs;
    // Example: the date was kept at 23:59:59.000 and the RMC time is 00:00:01.000; the kept time
    // is ahead by more than half a day, so one day is added.
    if (*nav.rmcTimeMs - *nav.dateTimeMs > kDayMs / 2)
        dayMs -= kDayMs;
    else if (*nav.dateTimeMs - *nav.rmcTimeMs > kDayMs / 2)
        dayMs += kDayMs;
    return dayMs + *nav.rmcTimeMs;
}

} // namespace rovan
