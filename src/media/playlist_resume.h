#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace rovan {

// The stored resume position ("Lastposi") as player milliseconds: a decimal number with
// "." as the decimal point, rounded to a whole number (ties to the even one). No value for
// a text that is not such a number or is negative (a hand-edited setting); the track then
// starts from its beginning.
std::optional<std::int64_t> parseResumePosition(const QString& text);

} // namespace rovan
