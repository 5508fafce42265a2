#pragma once

#include "cli/options.h"
#include "link/replay_feeder.h"

namespace rovan {

// The feeder's options for `--replay` / `--demo` from the command line.
ReplayOptions replayOptions(const Options& options);

} // namespace rovan
