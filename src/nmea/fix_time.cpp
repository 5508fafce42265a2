/*
 * Reads fix times as milliseconds since midnight and tracks how they advance. FixInterval
 * remembers the previous readable RMC time to give the step the odometer counts. FixCadence keeps
 * a ring of recent steps for each sentence kind and reports their median. All steps are measured
 * forward on a 24-hour clock.
 */
#include "nmea/fix_time.h"

#include <algorithm>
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
    // Index 6 is skipped because it was already checked to be '.'; every other character, the
    // fraction included, must be a digit.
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
    // Reads fraction digits 7 to 9 and pads missing ones with 0: "123456.5" gives 500, and
    // "123456.12345" gives 123.
    for (std::size_t i = kWholeDigits + 1; i < kWholeDigits + 4; ++i) {
        millis = millis * 10 + (i < field.size() ? field[i] - '0' : 0);
    }
    return ((hours * 60 + minutes) * 60 + seconds) * std::int64_t{1000} + millis;
}

namespace {

// Time from `previous` to `now` on the clock of a day (a fix after midnight follows one before).
std::int64_t forwardMs(std::int64_t previous, std::int64_t now) {
    // kDayMs is added before the second modulo because % keeps the sign of a negative difference:
    // from 23:59:59 to 00:00:01 the difference is -86398000, which gives 2000.
    return ((now - previous) % FixInterval::kDayMs + FixInterval::kDayMs) % FixInterval::kDayMs;
}

} // namespace

FixInterval::Step FixInterval::next(std::optional<std::int64_t> timeMs) {
    if (!timeMs) {
        return {kAssumedMs, std::nullopt};
    }
    const std::optional<std::int64_t> previous = previousMs_;
    previousMs_ = timeMs;
    if (!previous) {
        return {kAssumedMs, std::nullopt};
    }
    const std::int64_t elapsed = forwardMs(*previous, *timeMs);
    if (elapsed <= kLongestMs) {
        return {elapsed, std::nullopt};
    }
    if (elapsed <= kLongestGapMs) {
        return {0, elapsed};
    }
    return {kAssumedMs, std::nullopt};
}

void FixCadence::Steps::note(std::optional<std::int64_t> timeMs) {
    if (!timeMs) {
        return;
    }
    const std::optional<std::int64_t> previous = previousMs;
    previousMs = timeMs;
    if (!previous) {
        return;
    }
    const std::int64_t step = forwardMs(*previous, *timeMs);
    // A zero step is the same epoch sent under a second talker, so it is not part of the cadence.
    if (step == 0 || step > kLongestStepMs) {
        return;
    }
    // recent works as a ring: after eight steps, each new step overwrites the oldest one and count
    // stays at 8.
    recent[next] = step;
    next = (next + 1) % kSteps;
    count = std::min(count + 1, kSteps);
}

std::optional<std::int64_t> FixCadence::Steps::median() const {
    if (count == 0) {
        return std::nullopt;
    }
    // Only the middle one is wanted. (std::sort of the part in use trips GCC 12's bounds
    // warning at -O3, which fails the Release build.)
    std::array<std::int64_t, kSteps> sorted = recent;
    // For an even count this picks the upper of the two middle steps: with steps 1000 and 2000,
    // the result is 2000.
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(count / 2);
    std::nth_element(sorted.begin(), middle, sorted.begin() + static_cast<std::ptrdiff_t>(count));
    return *middle;
}

std::optional<std::int64_t> FixCadence::usualMs() const {
    // RMC steps take precedence once any exist; GGA steps count only while there are no RMC steps.
    if (const auto usual = rmc_.median()) {
        return usual;
    }
    return gga_.median();
}

} // namespace rovan
