#pragma once

#include <string_view>

namespace rovan {

// Message appended to the log after a line that fails the check.
inline constexpr std::string_view kChecksumErrorMessage = "Checksummenfehler!";

// Whether a cut line (without its line end) passes the character and checksum test.
//
// Valid characters: every printable character, blank to "~". Data may hold lower-case
// letters (Garmin's "$PGRMZ,1090,f,3*21") and minus signs (a negative altitude); control
// characters and bytes above 126 still make a line bad, wherever they stand.
//
// The checksum is the XOR of the characters from the second one up to the one before the
// first "*"; the two characters after the last "*" must spell it as two hexadecimal digits
// of either case ("*4A" or "*4a": Magellan receivers write lower case). A line without "*",
// or with fewer than two characters after it, fails.
bool isAcceptedSentence(std::string_view line);

} // namespace rovan
