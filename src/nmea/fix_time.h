#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rovan {

// Milliseconds since midnight of a fix time field "hhmmss" or "hhmmss.f...": six digits with
// hh < 24, mm < 60, ss < 61, optionally "." and any number of digits, nothing else. The first
// three digits after the "." are the milliseconds (missing ones count as 0, later ones are
// ignored). Anything else is unreadable.
std::optional<std::int64_t> readFixTimeMs(std::string_view field);

// The fix time that passed since the previous RMC sentence, which is what the odometer
// counts for an RMC: receivers send RMC every second, every two seconds, five or ten times
// a second, or twice in one second under two talkers.
class FixInterval {
public:
    // Counted when the interval cannot be known: no earlier readable time, this one
    // unreadable, a gap longer than kLongestMs or a clock going back.
    static constexpr std::int64_t kAssumedMs = 1000;
    static constexpr std::int64_t kLongestMs = 5000;
    static constexpr std::int64_t kDayMs = 86'400'000;

    // Milliseconds to count for an accepted RMC sentence with this time: 0 for the same
    // epoch again, the time since the previous readable time when that is at most
    // kLongestMs, else kAssumedMs. A readable time becomes the previous one.
    std::int64_t next(std::optional<std::int64_t> timeMs);

private:
    std::optional<std::int64_t> previousMs_;
};

} // namespace rovan
