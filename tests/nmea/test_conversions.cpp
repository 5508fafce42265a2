// Typed readers and rounding: "." whatever the locale, digits only, halves to even.
#include "nmea/number_parsing.h"
#include "nmea/rounding.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace rovan {
namespace {

// Each case checks the sign bit as well as the value, because EXPECT_EQ treats -0.0 and 0.0 as
// equal. So -0.5 must give -0.0, 2.5 and -2.5 go to 2 and -2, and 4.6296 rounds plainly to 5.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in;
        double out;
    };
    const Case cases[] = {
        {0.5, 0.0},    {1.5, 2.0},     {2.5, 2.0},   {3.5, 4.0},    {-0.5, -0.0},
        {-1.5, -2.0},  {-2.5, -2.0},   {0.49, 0.0},  {0.51, 1.0},   {-0.51, -1.0},
        {4.6296, 5.0}, {49.998, 50.0}, {26.0, 26.0}, {27.78, 28.0}, {1e300, 1e300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
        EXPECT_EQ(std::signbit(roundHalfEven(c.in)), std::signbit(c.out)) << c.in;
    }
    // NaN never compares equal, so it is checked with isnan. Infinity and 1e300 must pass through
    // unchanged.
    EXPECT_TRUE(std::isnan(roundHalfEven(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
}

TEST(RoundHalfEven, AgreesWithTheHardwareRoundingEverywhere) {
    // The default floating-point environment rounds to nearest, ties to even.
    std::mt19937_64 random(20240607);
    std::uniform_real_distribution<double> wide(-1e6, 1e6);
    std::uniform_int_distribution<int> halves(-4000, 4000);
    // Each of the 200000 rounds checks three values against nearbyint: a random double in ±1e6, an
    // exact half or whole number from -2000 to 2000, and that half moved one representable step
    // toward a random value, which probes both neighbours of a tie.
    for (int i = 0; i < 200000; ++i) {
        const double x = wide(random);
        ASSERT_EQ(roundHalfEven(x), std::nearbyint(x)) << x;
        const double half = halves(random) / 2.0; // exact halves and whole numbers
        ASSERT_EQ(roundHalfEven(half), std::nearbyint(half)) << half;
        const double nearHalf = std::nextafter(half, wide(random));
        ASSERT_EQ(roundHalfEven(nearHalf), std::nearbyint(nearHalf)) << nearHalf;
    }
}

// Only plain decimal digits are accepted. A sign, blank, point, hex prefix or letter anywhere
// gives an empty result, and so does 2^64, one past the largest value that fits.
TEST(ParseInteger, AcceptsDigitsOnly) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"12", 12},
        {"007", 7},
        {"300", 300}, // the caller keeps the low eight bits
        {"18446744073709551615", 18446744073709551615ULL},
        {"18446744073709551616", std::nullopt}, // beyond 64 bits
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.", std::nullopt},
        {"0x1", std::nullopt},
        {"1A", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseInteger(c.text), c.value) << '"' << c.text << '"';
    }
}

// At least one digit is required, on either side of a single point. An exponent, a leading plus,
// inf, nan, a blank, a comma and a trailing checksum all give an empty result.
TEST(ParseDecimal, ReadsOptionalMinusDigitsAndOnePoint) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"512.3", 512.3},
        {"0", 0.0},
        {"-4", -4.0},
        {"-4.0", -4.0},
        {"00176", 176.0},
        {"01.", 1.0},
        {".5", 0.5},
        {"0.", 0.0},
        {"-.5", -0.5},
        {"123.4", 123.4},
        {"0.000000001", 1e-9},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"-.", std::nullopt},
        {"1.2.3", std::nullopt}, // a second "."
        {"--1", std::nullopt},
        {"1-", std::nullopt},
        {"+1", std::nullopt},
        {"1e5", std::nullopt},
        {"1E5", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {" 1", std::nullopt},
        {"1,5", std::nullopt},
        {"512.3*4A", std::nullopt}, // the last field of a sentence carries its checksum
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseDecimal(c.text), c.value) << '"' << c.text << '"';
    }
}

// Short texts are read by a quicker path; every length and point position must still give
// the correctly rounded double, bit for bit (the sign of zero included).
TEST(ParseDecimal, GivesTheCorrectlyRoundedDoubleForAnyDigitsAndPoint) {
    std::mt19937 random(2026);
    for (int i = 0; i < 100'000; ++i) {
        // Each text gets 1 to 20 digits, a leading minus a quarter of the time and a leading zero
        // at least half the time. Four texts in five get a point at any position after the sign,
        // the end included, so shapes such as "12." and "-.5" occur.
        const int digits = 1 + static_cast<int>(random() % 20);
        std::string text = random() % 4 == 0 ? "-" : "";
        const std::size_t signLength = text.size();
        for (int d = 0; d < digits; ++d)
            text += static_cast<char>('0' + (d == 0 && random() % 2 ? 0 : random() % 10));
        const std::size_t point = signLength + random() % (text.size() - signLength + 1);
        if (random() % 5 != 0)
            text.insert(point, 1, '.');
        // strtod gives the reference double. The sign bit is compared separately so that "-0" and
        // "-0.0" must come back negative.
        const double expected = std::strtod(text.c_str(), nullptr);
        const auto value = parseDecimal(text);
        ASSERT_TRUE(value.has_value()) << text;
        ASSERT_EQ(std::signbit(*value), std::signbit(expected)) << text;
        ASSERT_EQ(*value, expected) << text;
    }
}

// 400 nines overflow a double and give an empty result, signed or not. A value below the smallest
// subnormal underflows to 0.0 and is still accepted.
TEST(ParseDecimal, BeyondTheRangeOfADouble) {
    EXPECT_EQ(parseDecimal(std::string(400, '9')), std::nullopt);
    EXPECT_EQ(parseDecimal("-" + std::string(400, '9') + ".5"), std::nullopt);
    const auto tiny = parseDecimal("0." + std::string(400, '0') + "1");
    ASSERT_TRUE(tiny.has_value());
    EXPECT_EQ(*tiny, 0.0);
}

} // namespace
} // namespace rovan
