#pragma once

#include "cli/options.h"

#include <cstdio>

namespace rovan {

// `rovan --journal FILE` and `rovan --gpx FILE`: the drives of a recording (DriveRule), as
// the lines of "fahrtenbuch.csv" or as GPX 1.1, on `out` or into the file of -o. Starts and
// ends are named by the stored places (loadDecoderPlaces); times are local by the clock's
// rule. Returns the exit status: 0, 1 when the output could not be written, 2 when the
// recording cannot be read.
int runJournalCommand(const Options& options, std::FILE* out, std::FILE* err);

} // namespace rovan
