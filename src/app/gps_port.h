#pragma once

#include "app/options.h"
#include "serial/replay_feeder.h"

namespace rovan {

// The feeder's options for `--replay` / `--demo` from the command line.
ReplayOptions replayOptions(const Options& options);

} // namespace rovan
