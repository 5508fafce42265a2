#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rovan {

// Typed readers for the text of NMEA fields. Each says whether the text converted; the
// decoders then apply their rule that a group of values that does not convert becomes 0.
// Both read "." as the decimal point whatever the user's locale.

// A whole number: one or more ASCII digits and nothing else (no sign, no blanks).
// Fails when empty, on any other character, or when the value exceeds 64 bits.
std::optional<std::uint64_t> parseInteger(std::string_view text);

// A decimal number: an optional "-", then digits with at most one ".", at least one digit
// ("5", "-0.5", ".5", "5." convert; "", "-", ".", "1.2.3", "+1", "1e5", " 1" fail).
// Fails when the value is too large for a double; a value too small for one reads as 0.
std::optional<double> parseDecimal(std::string_view text);

} // namespace rovan
