/*
 * Tests the rule for when waiting serial bytes are read. shouldCut takes the bytes waiting, the
 * milliseconds elapsed, a read request, the line's error bits and a CutTiming. msUntilCut gives
 * the milliseconds left before the time part of that rule fires. Nothing waiting never reads.
 * Otherwise a read happens at the byte threshold, on a read request, on any receive error bit, or
 * once elapsed time is strictly above waiting times the per-byte microseconds plus the extra
 * milliseconds.
 */
#include "serial/cutting_rule.h"
#include "serial/serial_backend.h"

#include <gtest/gtest.h>

namespace rovan {
namespace {

// The main window's values: 140 bytes, 2300 us per waiting byte, 250 ms extra.
constexpr CutTiming kMainWindow{140, 2300, 250};

struct CutCase {
    const char* legend;
    uint32_t waiting;
    uint32_t elapsedMs;
    bool readRequest;
    uint32_t lineErrors;
    bool cut;
};

TEST(CuttingRule, DecidesWhenWaitingBytesAreRead) {
    // Worked limit: 60 bytes times 2300 us is 138 ms, plus 250 gives 388 ms. Exactly 388 is not
    // above it, so 389 is the first value that reads. One byte gives 252.3 ms. 0x20 is outside the
    // receive error bits and must not trigger a read.
    const CutCase cases[] = {
        {"nothing waiting, whatever else holds", 0, 100000, true, comm::RECEIVE_ERRORS, false},
        {"one byte short of the threshold", 139, 0, false, 0, false},
        {"threshold reached", 140, 0, false, 0, true},
        {"threshold passed", 200, 0, false, 0, true},
        {"60 bytes: 388 ms is not more than 60 x 2.3 + 250", 60, 388, false, 0, false},
        {"60 bytes: 389 ms is", 60, 389, false, 0, true},
        {"1 byte: 252 ms is below 252.3", 1, 252, false, 0, false},
        {"1 byte: 253 ms is above 252.3", 1, 253, false, 0, true},
        {"read requested", 10, 0, true, 0, true},
        {"overrun of the driver's queue", 10, 0, false, comm::CE_RXOVER, true},
        {"hardware overrun", 10, 0, false, comm::CE_OVERRUN, true},
        {"parity error", 10, 0, false, comm::CE_RXPARITY, true},
        {"framing error", 10, 0, false, comm::CE_FRAME, true},
        {"break", 10, 0, false, comm::CE_BREAK, true},
        {"a bit that is no receive error", 10, 0, false, 0x20, false},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(shouldCut(c.waiting, c.elapsedMs, c.readRequest, c.lineErrors, kMainWindow),
                  c.cut)
            << c.legend;
    }
}

TEST(CuttingRule, HugeValuesDoNotOverflow) {
    // The product of these values, about 2^32 bytes times about 2^32 us, far exceeds 32 bits.
    const CutTiming slow{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFF};
    // Even the largest elapsed value stays short of that product: no cut, so the arithmetic does
    // not wrap around.
    EXPECT_FALSE(shouldCut(0xFFFF0000u, 0xFFFFFFFFu, false, 0, slow));
    // The wait saturates at the largest uint32_t instead of wrapping to a small value.
    EXPECT_EQ(msUntilCut(0xFFFF0000u, 0, slow), 0xFFFFFFFFu);
}

struct DueCase {
    uint32_t waiting;
    uint32_t elapsedMs;
    uint32_t leftMs;
};

TEST(CuttingRule, TellsHowLongUntilTheTimeOutReads) {
    const DueCase cases[] = {
        {60, 0, 389}, {60, 388, 1}, {60, 389, 0}, {60, 5000, 0}, {1, 0, 253}, {1, 252, 1},
    };
    for (const DueCase& c : cases) {
        EXPECT_EQ(msUntilCut(c.waiting, c.elapsedMs, kMainWindow), c.leftMs)
            << c.waiting << " bytes after " << c.elapsedMs << " ms";
        // Consistent with the rule itself: read exactly when nothing is left to wait.
        EXPECT_EQ(shouldCut(c.waiting, c.elapsedMs + c.leftMs, false, 0, {0xFFFF, 2300, 250}),
                  true);
    }
}

} // namespace
} // namespace rovan
