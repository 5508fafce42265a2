#pragma once

#include "cli/options.h"

#include <cstdio>

namespace rovan {

// `rovan --decode [FILE|-]`: runs received text through the intake in blocks of
// options.blockSize bytes and prints one JSON line per redraw, then the summary on `err`
// (decode_summary.h). Returns the exit status.
int runDecodeFile(const Options& options, std::FILE* out, std::FILE* err);

} // namespace rovan
