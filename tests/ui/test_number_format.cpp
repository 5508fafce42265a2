// Number texts of the face and the chart, with the separator the caller passes.
#include "ui/number_format.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace rovan {
namespace {

// One row: the value, the separator text passed in, and the exact text expected.
struct FormatCase {
    double value;
    const char* separator;
    std::string expected;
};

// The rows show at most 15 significant digits with trailing zeros dropped: 1/3 gives fifteen 3s.
// Exponent form appears at 1e15 and at 1e-5, while 0.0001 still prints plainly. Negative zero
// prints as "0".
TEST(NumberFormat, GeneralFormat) {
    const std::vector<FormatCase> cases = {
        {0.0, ",", "0"},
        {-0.0, ",", "0"},
        {450.0, ",", "450"},
        {123.4, ",", "123,4"},
        {123.4, ".", "123.4"},
        {-12.5, ",", "-12,5"},
        {0.1, ",", "0,1"},
        {111.2, ",", "111,2"},
        {68.46, ",", "68,46"},
        {1.0 / 3.0, ",", "0,333333333333333"},
        {2.0 / 3.0, ",", "0,666666666666667"},
        {123456789012345.0, ",", "123456789012345"},
        {0.0001, ",", "0,0001"},
        {1e15, ",", "1e+15"},
        {0.00001, ",", "1e-05"},
        {1.5, "\u066b", "1\u066b5"}, // a separator of more than one byte
    };
    // The value is streamed into each failure so the failing row can be found.
    for (const FormatCase& c : cases) {
        EXPECT_EQ(formatGeneral(c.value, c.separator), c.expected) << "value " << c.value;
    }
}

// Rounding to one decimal goes to even on exact ties: 0.25 gives 0,2 and -1.25 gives -1,2. But
// 0.75 gives 0,8. -0.04 rounds to zero and prints without a minus sign.
TEST(NumberFormat, FixedOneDecimal) {
    const std::vector<FormatCase> cases = {
        {0.0, ",", "0,0"},   {1234.56, ",", "1234,6"},      {1234.56, ".", "1234.6"},
        {67.8, ",", "67,8"}, {1234567.0, ",", "1234567,0"}, // no thousands separator
        {0.25, ",", "0,2"},                                 // exact tie: to even
        {0.75, ",", "0,8"},  {100.8, ",", "100,8"},         {-1.25, ",", "-1,2"},
        {-0.04, ",", "0,0"}, // reads as zero: no minus sign
        {-0.0, ",", "0,0"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(formatFixed1(c.value, c.separator), c.expected) << "value " << c.value;
    }
}

TEST(NumberFormat, Integer) {
    EXPECT_EQ(formatInteger(0), "0");
    EXPECT_EQ(formatInteger(5), "5");
    EXPECT_EQ(formatInteger(-3), "-3");
    EXPECT_EQ(formatInteger(1234567), "1234567");
    // The lowest int64 value, whose negation overflows, must still print all of its digits.
    EXPECT_EQ(formatInteger(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

} // namespace
} // namespace rovan

// Milliseconds truncate to whole minutes: 59 999 ms gives 0:00. Negative times show 0:00. Hours do
// not wrap at 24: 250 h prints as 250:00.
TEST(NumberFormat, HoursAndMinutes) {
    const struct {
        std::int64_t ms;
        const char* text;
    } rows[] = {
        {0, "0:00"},         {59'999, "0:00"},
        {60'000, "0:01"},    {3'599'999, "0:59"},
        {3'600'000, "1:00"}, {36'000'000 + 5 * 60'000, "10:05"},
        {-60'000, "0:00"},   {1000LL * 3600 * 250, "250:00"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(rovan::formatHoursMinutes(r.ms), r.text) << r.ms;
}

// Whole km/h round half up: 49.5 gives 50 and 187.96 gives 188.
TEST(NumberFormat, WholeKmh) {
    EXPECT_EQ(rovan::formatWholeKmh(0.0), "0");
    EXPECT_EQ(rovan::formatWholeKmh(49.4), "49");
    EXPECT_EQ(rovan::formatWholeKmh(49.5), "50");
    EXPECT_EQ(rovan::formatWholeKmh(187.96), "188");
}
