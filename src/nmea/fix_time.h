#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rovan {

// Milliseconds since midnight of a fix time field "hhmmss" or "hhmmss.f...": six digits with
// hh < 24, mm < 60, ss < 61, optionally "." and any number of digits, nothing else. The first
// three digits after the "." are the milliseconds (missing ones count as 0, later ones are
// ignored). Anything else is unreadable.
std::optional<std::int64_t> readFixTimeMs(std::string_view field);

// The fix time that passed since the previous valid RMC sentence, which is what the odometer
// counts for an RMC: receivers send RMC every second, every two seconds, five or ten times
// a second, or twice in one second under two talkers.
class FixInterval {
public:
    // Counted when the interval cannot be known: no earlier readable time, this one
    // unreadable, or a clock going back.
    static constexpr std::int64_t kAssumedMs = 1000;
    // Longer than this since the previous fix is a gap (lost sentences, a tunnel).
    static constexpr std::int64_t kLongestMs = 5000;
    static constexpr std::int64_t kDayMs = 86'400'000;
    // A step of more than half a day forward is the clock going back a little.
    static constexpr std::int64_t kLongestGapMs = kDayMs / 2;

    struct Step {
        // Fix time to count at the sentence's speed.
        std::int64_t countedMs = 0;
        // Set, with countedMs 0, when more than kLongestMs passed since the previous fix.
        std::optional<std::int64_t> gapMs;
        bool operator==(const Step&) const = default;
    };

    // The step for an RMC sentence with this time: 0 for the same epoch again, the time since
    // the previous readable time when that is at most kLongestMs, a gap when it is longer,
    // else kAssumedMs. A readable time becomes the previous one.
    Step next(std::optional<std::int64_t> timeMs);

private:
    std::optional<std::int64_t> previousMs_;
};

// The receiver's usual time between fixes: the median of the last few steps of the fix time
// between RMC sentences (any status), or between GGA sentences for a receiver that sends no
// RMC. The same epoch again (two talkers) and steps longer than a minute are no cadence.
class FixCadence {
public:
    static constexpr std::size_t kSteps = 8;
    static constexpr std::int64_t kLongestStepMs = 60'000;

    void rmc(std::optional<std::int64_t> timeMs) { rmc_.note(timeMs); }
    void gga(std::optional<std::int64_t> timeMs) { gga_.note(timeMs); }
    // Empty until two fixes of one kind have been seen.
    std::optional<std::int64_t> usualMs() const;

private:
    struct Steps {
        void note(std::optional<std::int64_t> timeMs);
        std::optional<std::int64_t> median() const;

        std::optional<std::int64_t> previousMs;
        std::array<std::int64_t, kSteps> recent{};
        std::size_t count = 0; // steps in `recent`, at most kSteps
        std::size_t next = 0;  // where the next step goes
    };
    Steps rmc_;
    Steps gga_;
};

} // namespace rovan
