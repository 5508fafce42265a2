#pragma once

#include <cstdint>
#include <optional>

namespace rovan {

enum class Motion { Unknown, Moving, Stopped };

// What one fix decided. Time between fixes belongs to the state its run of speeds ends up
// in: a run that turns into a state counts as that state from its start, a run that breaks
// off counts as the state it interrupted (or as nothing before the first state).
struct MotionStep {
    std::int64_t movingMs = 0; // fix time settled as moving by this fix
    std::int64_t stoppedMs = 0;
    double movingKm = 0.0;          // distance settled as covered while moving
    bool gap = false;               // more than kGapMs since the previous fix: the time is neither
    bool sameEpoch = false;         // the previous fix's time again (a second talker): ignored
    Motion state = Motion::Unknown; // after this fix
    bool stateChanged = false;
    bool runStarted = false; // this fix began a run towards another state
};

// Moving or stopped on the fix time: moving once the speed stays at or above kMovingKmh for
// kMovingHoldMs, stopped once it stays below kStoppedKmh for kStoppedHoldMs, so the
// standstill jitter of cheap receivers (a km/h or two) counts as standing. Between the two
// thresholds the state holds. A gap of more than kGapMs between fixes counts as neither
// and starts any run afresh.
//
// A run starts where its first interval starts: at the previous fix (its time is
// runSinceMs()), or at its own first fix after a gap. The interval before a fix is judged by
// that fix's speed, as the odometer counts it.
class MotionClassifier {
public:
    static constexpr double kMovingKmh = 3.0;
    static constexpr std::int64_t kMovingHoldMs = 3000;
    static constexpr double kStoppedKmh = 2.0;
    static constexpr std::int64_t kStoppedHoldMs = 5000;
    static constexpr std::int64_t kGapMs = 10'000;

    // A fix at `instantMs` (milliseconds on a clock that does not jump at midnight) with
    // `speedKmh`; `km` is what the odometer added for it.
    MotionStep next(std::int64_t instantMs, double speedKmh, double km);

    Motion state() const { return state_; }
    // The state the current run heads for, if any, and where it started.
    std::optional<Motion> run() const { return run_; }
    std::int64_t runSinceMs() const { return runSinceMs_; }
    std::optional<std::int64_t> lastMs() const { return lastMs_; }

    // Forgets the time of the current run not yet settled (a reset of the counters).
    void dropPending() {
        pendingMs_ = 0;
        pendingKm_ = 0.0;
    }

private:
    void settle(MotionStep& step, Motion as, std::int64_t ms, double km) const;
    void breakRun(MotionStep& step);

    Motion state_ = Motion::Unknown;
    std::optional<std::int64_t> lastMs_;
    std::optional<Motion> run_;
    std::int64_t runSinceMs_ = 0;
    std::int64_t pendingMs_ = 0;
    double pendingKm_ = 0.0;
};

} // namespace rovan
