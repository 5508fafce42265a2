// Reading the RMC fix time and the interval the odometer counts between RMC sentences.
#include "nmea/fix_time.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace rovan {
namespace {

// The field must start with exactly six digits, with hours below 24, minutes below 60 and seconds
// up to 60, so a leap second reads as 86,400,000 ms. An optional point may follow, with up to
// three digits used as milliseconds: ".7" is 700 ms, missing digits count as zeros and further
// digits are dropped. Any other character, a checksum included, gives an empty result.
TEST(ReadFixTimeMs, SixDigitsAndAnOptionalFraction) {
    struct Case {
        const char* field;
        std::optional<std::int64_t> ms;
    };
    const Case cases[] = {
        {"000000", 0},
        {"120000", 43'200'000},
        {"235960", 86'400'000},   // a leap second
        {"123456.", 45'296'000},  // "." without digits
        {"123456.7", 45'296'700}, // missing digits count as 0
        {"123456.78", 45'296'780},
        {"074156.799", 27'716'799},
        {"123456.7891234", 45'296'789}, // digits after the third are ignored
        {"", std::nullopt},
        {"12345", std::nullopt},
        {"1234567", std::nullopt},
        {"240000", std::nullopt},
        {"126000", std::nullopt},
        {"123461", std::nullopt},
        {"12:34:56", std::nullopt},
        {"12345 ", std::nullopt},
        {"-12345", std::nullopt},
        {"123456.7.8", std::nullopt},
        {"123456.-1", std::nullopt},
        {"123456,", std::nullopt},
        {"123456*1A", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readFixTimeMs(c.field), c.ms) << '"' << c.field << '"';
    }
}

// Each Step holds the milliseconds to count and, for a too-long interval, the gap length. The
// first call counts one second, intervals up to 5000 ms count in full, and longer ones count 0 and
// report the gap. Times around midnight wrap: 86,399,000 to 0 counts 1000 ms, while 86,399,000 to
// 9000 is a 10,000 ms gap. Going back from 10,000 to 9000 counts one second, and an unreadable
// time counts one second and keeps the previous time.
TEST(FixInterval, CountsTheFixTimeSinceThePreviousRmcAndTellsGaps) {
    using Step = FixInterval::Step;
    struct Case {
        const char* legend;
        std::vector<std::optional<std::int64_t>> times;
        std::vector<Step> steps;
    };
    const std::optional<std::int64_t> unreadable;
    const Step second{1000, std::nullopt};
    const Case cases[] = {
        {"1 Hz", {1000, 2000, 3000}, {second, second, second}},
        {"every 2 s", {0, 2000, 4000}, {second, {2000, std::nullopt}, {2000, std::nullopt}}},
        {"10 Hz", {100, 200, 300}, {second, {100, std::nullopt}, {100, std::nullopt}}},
        {"two talkers in one second", {1000, 1000, 2000}, {second, {0, std::nullopt}, second}},
        {"5 s count, longer is a gap",
         {0, 5000, 10001},
         {second, {5000, std::nullopt}, {0, 5001}}},
        {"a gap across midnight", {86'399'000, 9'000}, {second, {0, 10'000}}},
        {"midnight", {86'399'000, 0, 500}, {second, second, {500, std::nullopt}}},
        {"the clock goes back", {10'000, 9'000, 10'000}, {second, second, second}},
        {"an unreadable time counts 1 s and keeps the previous one",
         {1000, unreadable, 2000},
         {second, second, second}},
        {"no readable time yet", {unreadable, unreadable, 7000}, {second, second, second}},
    };
    for (const Case& c : cases) {
        FixInterval interval;
        std::vector<Step> steps;
        for (const auto& time : c.times) {
            steps.push_back(interval.next(time));
        }
        EXPECT_EQ(steps, c.steps) << c.legend;
    }
}

// A single RMC, even with one GGA, gives no cadence. Repeated times from a second talker,
// occasional long gaps and a midnight wrap leave the result unchanged, and GGA times decide only
// when no RMC came. With intervals of 2000, 3000, 2000, 3000 and 3000 ms, the result is 3000.
TEST(FixCadence, TheUsualTimeBetweenFixesOfTheReceiver) {
    struct Case {
        const char* legend;
        std::vector<std::int64_t> rmcTimes;
        std::vector<std::int64_t> ggaTimes;
        std::optional<std::int64_t> usualMs;
    };
    const Case cases[] = {
        {"nothing yet", {}, {}, std::nullopt},
        {"one RMC is no cadence", {1000}, {1000}, std::nullopt},
        {"1 Hz", {1000, 2000, 3000}, {}, 1000},
        {"10 Hz under two talkers", {0, 0, 100, 100, 200, 200, 300}, {}, 100},
        {"2-3 s (Magellan)", {0, 2000, 5000, 7000, 10000, 13000}, {}, 3000},
        {"a few gaps do not change it", {0, 1000, 2000, 30000, 31000, 32000, 90000, 91000}, {}, 1000},
        {"RMC rules over GGA", {0, 1000, 2000}, {0, 4000, 8000}, 1000},
        {"GGA alone", {}, {0, 4000, 8000}, 4000},
        {"over midnight", {86'399'000, 0, 1000}, {}, 1000},
    };
    for (const Case& c : cases) {
        FixCadence cadence;
        for (const std::int64_t t : c.rmcTimes)
            cadence.rmc(t);
        for (const std::int64_t t : c.ggaTimes)
            cadence.gga(t);
        EXPECT_EQ(cadence.usualMs(), c.usualMs) << c.legend;
    }
}

} // namespace
} // namespace rovan
