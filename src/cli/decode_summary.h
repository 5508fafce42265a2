#pragma once

#include "nmea/nmea_intake.h"

#include <cstdio>

namespace rovan {

// The decoder's last word on `err`: one line with the lines read, the lines rejected by the
// character or checksum check, the GGA and RMC sentences accepted and the redraws (left out
// when `quiet`). Without any accepted GGA or RMC sentence it says so plainly, quiet or not,
// and returns 1 (the input was no NMEA 0183, or not at 4800 baud); else returns 0.
int finishDecodeSummary(const NmeaIntake& intake, long redraws, bool quiet, std::FILE* err);

} // namespace rovan
