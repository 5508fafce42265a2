// Numbers in the decoder's JSON: the same text as std::to_chars, whatever path writes it.
#include "cli/json_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace rovan {
namespace {

// With no format or precision, std::to_chars writes the shortest text that reads back to the same
// double, so it is the reference for every comparison.
std::string shortest(double v) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

// writeJsonNumber returns the end of what it wrote, as to_chars does, so the string runs from text
// up to that pointer.
std::string json(double v) {
    char text[kJsonNumberRoom];
    return std::string(text, writeJsonNumber(text, v));
}

TEST(JsonNumber, WritesWhatToCharsWritesForDecimalsAroundTheShortPath) {
    // Every decimal with up to three places below 10000, both signs (a stride keeps the
    // test quick; it still crosses every digit count), and values just beside them.
    for (long thousandths = 0; thousandths < 12'000'000; thousandths += 13) {
        // For thousandths 80388 this tries 80.388, -80.388, 803.88 and the next double above
        // 80.388, which needs far more digits, so long and short texts are checked side by side.
        for (const double v : {thousandths / 1000.0, -thousandths / 1000.0, thousandths / 100.0,
                               std::nextafter(thousandths / 1000.0, 1e9)}) {
            ASSERT_EQ(json(v), shortest(v)) << "thousandths " << thousandths;
        }
    }
    // Signed zero, the smallest subnormal, values just below and above 10000 and 0.0005, and 0.1 +
    // 0.2, whose shortest text has 17 digits.
    const double edges[] = {
        0.0,     -0.0,   0.001, 0.0005, 0.0001,   9999.999,  9999.9995, 10000.,
        100000., 1e5,    1e15,  1e16,   123456.7, 0.1 + 0.2, 80.388,    80.38800000000168,
        1e-300,  5e-324, -2.5,  4.9e-4};
    for (const double v : edges)
        EXPECT_EQ(json(v), shortest(v)) << v;
}

TEST(JsonNumber, WritesWhatToCharsWritesForAnyBitPattern) {
    // The fixed seed makes a failing pattern repeatable; non-finite patterns are skipped because
    // they are written as null, not as to_chars text.
    std::mt19937_64 random(12345);
    for (int i = 0; i < 200'000; ++i) {
        const std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) {
            ASSERT_EQ(json(v), shortest(v));
        }
    }
}

TEST(JsonNumber, NotANumberAndInfinityAreNull) {
    EXPECT_EQ(json(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(json(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(json(-std::numeric_limits<double>::infinity()), "null");
}

TEST(JsonNumber, RecentNumbersFollowEveryChangeOfValue) {
    RecentJsonNumbers numbers;
    std::string s;
    // 0.0 == -0.0 holds and repeats sit beside changes, so the expected text shows that each write
    // gives its own value's text, sign of zero and last digits included.
    for (const double v :
         {0.0, -0.0, 0.0, 1.5, 1.5, 80.38800000000168, 80.388, 1.5, 80.388, 0.0, -0.0}) {
        char text[kJsonNumberRoom];
        s.append(text, numbers.write(text, v));
        s += ' ';
    }
    char text[kJsonNumberRoom];
    s.append(text, numbers.write(text, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(s, "0 -0 0 1.5 1.5 80.38800000000168 80.388 1.5 80.388 0 -0 null");
}

} // namespace
} // namespace rovan
