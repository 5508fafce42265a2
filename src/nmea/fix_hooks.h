#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rovan {

// The two sentence kinds that update the instrument.
enum class FixSentence { Gga, Rmc };

// What an accepted GGA or RMC sentence said about the fix.
struct FixReport {
    FixSentence kind = FixSentence::Rmc;
    std::string_view talker; // "GP", "GN", "IN", ...
    // GGA: quality 1 to 8 with a time and a position; RMC: status "A".
    bool valid = false;
    // The receiver's usual time between fixes so far (FixCadence).
    std::optional<std::int64_t> usualIntervalMs;
};

struct NavState;

// What the intake calls while it handles received text. The window, the decoder
// command line and the tests each implement what they need; every hook defaults to
// doing nothing.
class FixHooks {
public:
    virtual ~FixHooks() = default;

    // Log window: while this returns true, every cut line and every rejection
    // message ("Checksummenfehler!") goes to logLine().
    virtual bool logEnabled() const { return false; }
    virtual void logLine(std::string_view /*line*/) {}

    // After every accepted GGA or RMC sentence: a valid one after its values were stored, a
    // sentence without a fix at once. A sentence without a fix changes nothing else: no
    // value, counter, chart sample, place lookup or redraw comes of it.
    virtual void fixReported(const FixReport& /*report*/) {}

    // Inside the speed block of a valid RMC sentence, right after the speed was set: the
    // distance in km the odometer adds for it (OdometerStep).
    virtual void distanceCovered(double /*km*/) {}

    // After a valid RMC sentence's course was decoded and the position key rebuilt, when its
    // whole second of fix time differs from that of the last RMC that sampled (or its time
    // cannot be read): the tachograph chart's sample, one per second at any fix rate.
    virtual void chartSample(const NavState& /*nav*/) {}

    // After every valid RMC sentence, behind chartSample: the place lookup. The hook may set
    // nav.matchedPlaceKey.
    virtual void rmcHandled(NavState& /*nav*/) {}

    // Once after a block in which any line was a GGA or RMC with a fix. `lineNumber` is the
    // 1-based input line (every LF counts) of the block's last such line and `kind` its
    // sentence kind.
    virtual void redraw(const NavState& /*nav*/, long /*lineNumber*/, FixSentence /*kind*/) {}
};

} // namespace rovan
