#pragma once

#include "nmea/fix_hooks.h"
#include "nmea/fix_time.h"
#include "nmea/line_framer.h"
#include "nmea/nav_state.h"
#include "nmea/fix_distance.h"
#include "nmea/rmc_decoder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rovan {

// What the intake has handled so far (the decoder's summary).
struct IntakeCounts {
    long rejected = 0; // lines that failed the character or checksum check
    long gga = 0;      // accepted GGA sentences
    long rmc = 0;      // accepted RMC sentences
    long withoutFix = 0; // of those GGA and RMC, the ones that carried no fix
};

// Takes blocks of received text, cuts complete lines out of the receive buffer, checks
// characters and checksum, dispatches GGA and RMC to the decoders and runs the per-fix
// hooks: the odometer counts the fix time since the previous valid RMC (OdometerStep), the
// chart takes one sample per second of fix time, and a block with any GGA or RMC that
// carried a fix redraws once. A sentence without a fix (RMC status "V", GGA quality 0) is
// only reported: the values of the last fix stay. Pure: no I/O, no Qt.
class NmeaIntake {
public:
    NmeaIntake(NavState& nav, FixHooks& hooks);

    // Handles one received block (any bytes, NUL included). A hook may feed further blocks
    // from inside this call (a nested event loop); their lines are handled right away.
    void feed(std::string_view block);

    // Forgets any partial line (the window does this when it is created).
    void clear();

    // Number of input lines seen so far (every LF counts).
    long linesSeen() const;
    // Characters waiting in the receive buffer (an unfinished line).
    std::size_t buffered() const;
    const IntakeCounts& counts() const { return counts_; }

private:
    // Logs, checks and dispatches one cut line; gives its kind when it was an accepted GGA
    // or RMC sentence.
    std::optional<FixSentence> handleLine(std::string_view line);
    void handleRmc(const RmcRecord& rmc, std::string_view line);
    void report(FixSentence kind, std::string_view line, bool valid);

    NavState& nav_;
    FixHooks& hooks_;
    LineFramer framer_;
    OdometerStep odometerStep_;                     // distance between valid RMC sentences
    FixCadence cadence_;                            // the receiver's usual time between fixes
    std::optional<std::int64_t> lastSampledSecond_; // of the last RMC that sampled the chart
    IntakeCounts counts_;
    std::string lineCopy_; // storage for the line being handled, reused between blocks
};

} // namespace rovan
