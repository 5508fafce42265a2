// Reading the RMC fix time and the interval the odometer counts between RMC sentences.
#include "nmea/fix_time.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace rovan {
namespace {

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

TEST(FixInterval, CountsTheFixTimeSinceThePreviousRmc) {
    struct Case {
        const char* legend;
        std::vector<std::optional<std::int64_t>> times;
        std::vector<std::int64_t> counted;
    };
    const std::optional<std::int64_t> unreadable;
    const Case cases[] = {
        {"1 Hz", {1000, 2000, 3000}, {1000, 1000, 1000}},
        {"every 2 s", {0, 2000, 4000}, {1000, 2000, 2000}},
        {"10 Hz", {100, 200, 300, 400}, {1000, 100, 100, 100}},
        {"two talkers in one second", {1000, 1000, 2000, 2000}, {1000, 0, 1000, 0}},
        {"a gap of 5 s counts, longer does not", {0, 5000, 10001}, {1000, 5000, 1000}},
        {"midnight", {86'399'000, 0, 500}, {1000, 1000, 500}},
        {"the clock goes back", {10'000, 9'000, 10'000}, {1000, 1000, 1000}},
        {"an unreadable time counts 1 s and keeps the previous one",
         {1000, unreadable, 2000},
         {1000, 1000, 1000}},
        {"no readable time yet", {unreadable, unreadable, 7000}, {1000, 1000, 1000}},
    };
    for (const Case& c : cases) {
        FixInterval interval;
        std::vector<std::int64_t> counted;
        for (const auto& time : c.times) {
            counted.push_back(interval.next(time));
        }
        EXPECT_EQ(counted, c.counted) << c.legend;
    }
}

} // namespace
} // namespace rovan
