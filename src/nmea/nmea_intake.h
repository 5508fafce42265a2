#pragma once

#include "fix_hooks.h"
#include "nav_state.h"
#include "odometer_counters.h"

#include <string>
#include <string_view>

namespace rovan {

// Takes blocks of received text, cuts complete lines out of the receive buffer, checks
// characters and checksum, dispatches GGA and RMC to the decoders and runs the per-fix
// hooks. Pure: no I/O, no Qt.
class NmeaIntake {
public:
    NmeaIntake(NavState& nav, OdometerCounters& counters, FixHooks& hooks);

    // Handles one received block (any bytes, NUL included).
    void feed(std::string_view block);

    // Forgets any partial line (the window does this when it is created).
    void clear();

    // Number of input lines seen so far (every LF counts).
    long linesSeen() const;
    // Characters waiting in the receive buffer (an unfinished line).
    std::size_t buffered() const;

private:
    NavState& nav_;
    OdometerCounters& counters_;
    FixHooks& hooks_;
    std::string rxBuffer_;
    long linesSeen_ = 0;
};

} // namespace rovan
