#pragma once

#include <cstdint>

namespace rovan {

// When the bytes waiting in the driver's receive queue are read as one block. Blocks of a
// useful size for the sentence decoder: read at once when `clusterSize` bytes wait, else
// when the line has been quiet for a time that grows with the bytes waiting.
struct CutTiming {
    uint32_t clusterSize = 0;  // bytes; a threshold, not a cap
    uint32_t charDelayUs = 0;  // microseconds allowed per waiting byte
    uint32_t extraDelayMs = 0; // fixed part of the time-out
};

// `elapsedMs`: time since the queue was last seen empty or the last read finished
// (an unsigned difference of the wrapping millisecond clock). Reads when any holds:
// a read was requested; waiting >= clusterSize; elapsedMs > waiting * charDelayUs / 1000
// + extraDelayMs (exact, no rounding); a receive error bit (comm::RECEIVE_ERRORS) is set.
bool shouldCut(uint32_t waiting, uint32_t elapsedMs, bool readRequest, uint32_t lineErrors,
               const CutTiming& timing);

// Milliseconds still to go, from `elapsedMs`, until the time-out part of the rule reads
// `waiting` bytes (0 when it already does).
uint32_t msUntilCut(uint32_t waiting, uint32_t elapsedMs, const CutTiming& timing);

} // namespace rovan
