#pragma once

#include <string_view>

namespace rovan {

// The two sentence kinds that update the instrument.
enum class FixSentence { Gga, Rmc };

struct NavState;
class OdometerCounters;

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

    // Inside the speed block of an RMC sentence, right after the counters advanced.
    virtual void odometerAdvanced(const OdometerCounters& /*counters*/) {}

    // After an RMC sentence's course was decoded and the position key rebuilt, when its
    // whole second of fix time differs from that of the last RMC that sampled (or its time
    // cannot be read): the tachograph chart's sample, one per second at any fix rate.
    virtual void chartSample(const NavState& /*nav*/) {}

    // After every RMC sentence, behind chartSample: the place lookup. The hook may set
    // nav.matchedPlaceKey.
    virtual void rmcHandled(NavState& /*nav*/) {}

    // Once after a block in which any line was an accepted GGA or RMC. `lineNumber` is the
    // 1-based input line (every LF counts) of the block's last such line and `kind` its
    // sentence kind.
    virtual void redraw(const NavState& /*nav*/, long /*lineNumber*/, FixSentence /*kind*/) {}
};

} // namespace rovan
