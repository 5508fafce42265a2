#pragma once

#include <string_view>

namespace rovan {

// Message appended to the log after a line that fails the check.
inline constexpr std::string_view kChecksumErrorMessage = "Checksummenfehler!";

// Whether a cut line (without its line end) passes the character and checksum test.
//
// Valid characters: "$", "*", ",", ".", "-", the digits and the upper-case letters. The minus
// sign is allowed so that a negative altitude or geoid separation (marine plotters, receivers
// below sea level) is decoded instead of being dropped; lower-case letters, blanks and control
// characters still make a line bad, wherever they stand.
//
// The checksum is the XOR of the characters from the second one up to the one before the
// first "*"; the two characters after the last "*" must spell it as exactly two upper-case
// hexadecimal digits ("$GPGSA,A,3,,,,,,,,,,,,,2.0,1.9,0.8*30"). A line without "*", or with
// fewer than two characters after it, fails.
bool isAcceptedSentence(std::string_view line);

} // namespace rovan
