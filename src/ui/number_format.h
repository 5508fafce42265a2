#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rovan {

// Number texts of the face and the chart. They never read the process locale: the caller
// passes the decimal separator (UTF-8, usually QLocale::system().decimalPoint()), so the same
// value gives the same text in every test and program.

// General floating format: up to 15 significant digits, trailing zeros and a trailing
// separator dropped; fixed notation for ordinary magnitudes, exponent notation ("1e-05",
// "1e+15") only below 0.0001 or from 10^15 on. 450 -> "450", 123.4 -> "123,4" with ",".
// Zero is always "0", never "-0".
std::string formatGeneral(double value, std::string_view decimalSeparator);

// Fixed format with exactly one decimal, no thousands separator: 1234.56 -> "1234,6".
// The decimal is the nearest to the stored binary value, ties to even. A value that reads
// as zero carries no minus sign.
std::string formatFixed1(double value, std::string_view decimalSeparator);

// Plain decimal digits with a leading minus when negative.
std::string formatInteger(std::int64_t value);

// A duration as hours and minutes, "h:mm", the seconds cut off: 3'599'999 ms -> "0:59",
// 36'000'000 ms -> "10:00". A negative duration reads as 0.
std::string formatHoursMinutes(std::int64_t ms);

// A speed in whole km/h, halves away from zero: 49.5 -> "50".
std::string formatWholeKmh(double kmh);

} // namespace rovan
