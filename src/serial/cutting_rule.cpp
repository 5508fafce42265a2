#include "serial/cutting_rule.h"

#include "serial/serial_backend.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace rovan {

namespace {

// The time-out in microseconds. Compared against elapsed * 1000, this is the comparison in
// real numbers without rounding. 128 bits, so no product of two 32-bit values overflows.
unsigned __int128 timeoutUs(uint32_t waiting, const CutTiming& timing) {
    return static_cast<unsigned __int128>(waiting) * timing.charDelayUs +
           static_cast<unsigned __int128>(timing.extraDelayMs) * 1000u;
}

} // namespace

bool shouldCut(uint32_t waiting, uint32_t elapsedMs, bool readRequest, uint32_t lineErrors,
               const CutTiming& timing) {
    if (waiting == 0) {
        return false;
    }
    return readRequest || waiting >= timing.clusterSize ||
           static_cast<unsigned __int128>(elapsedMs) * 1000u > timeoutUs(waiting, timing) ||
           (lineErrors & comm::RECEIVE_ERRORS) != 0;
}

uint32_t msUntilCut(uint32_t waiting, uint32_t elapsedMs, const CutTiming& timing) {
    // The first whole millisecond strictly beyond the time-out.
    const unsigned __int128 firstMs = timeoutUs(waiting, timing) / 1000u + 1u;
    if (firstMs <= elapsedMs) {
        return 0;
    }
    const unsigned __int128 left = firstMs - elapsedMs;
    return static_cast<uint32_t>(
        std::min<unsigned __int128>(left, std::numeric_limits<uint32_t>::max()));
}

} // namespace rovan
