#include "nmea/fix_time.h"

#include <cstddef>

namespace rovan {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The two digits at `at`.
int twoDigits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

} // namespace

std::optional<std::int64_t> readFixTimeMs(std::string_view field) {
    constexpr std::size_t kWholeDigits = 6;
    if (field.size() < kWholeDigits || (field.size() > kWholeDigits && field[6] != '.')) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (i != kWholeDigits && !isDigit(field[i])) {
            return std::nullopt;
        }
    }
    const int hours = twoDigits(field, 0);
    const int minutes = twoDigits(field, 2);
    const int seconds = twoDigits(field, 4);
    if (hours >= 24 || minutes >= 60 || seconds >= 61) {
        return std::nullopt;
    }
    int millis = 0;
    for (std::size_t i = kWholeDigits + 1; i < kWholeDigits + 4; ++i) {
        millis = millis * 10 + (i < field.size() ? field[i] - '0' : 0);
    }
    return ((hours * 60 + minutes) * 60 + seconds) * std::int64_t{1000} + millis;
}

std::int64_t FixInterval::next(std::optional<std::int64_t> timeMs) {
    if (!timeMs) {
        return kAssumedMs;
    }
    const std::optional<std::int64_t> previous = previousMs_;
    previousMs_ = timeMs;
    if (!previous) {
        return kAssumedMs;
    }
    const std::int64_t elapsed = ((*timeMs - *previous) % kDayMs + kDayMs) % kDayMs;
    return elapsed <= kLongestMs ? elapsed : kAssumedMs;
}

} // namespace rovan
