#pragma once

#include "cli/options.h"

namespace rovan {

// `rovan --decode --port DEV` and `rovan --decode --replay FILE`: decodes what a serial
// port receives and prints the same JSON lines as the file decoder.
//
// --port runs until SIGINT, SIGTERM or SIGHUP, then closes the port and returns 0; a port that
// cannot be opened at the start is reported with the device and the system's reason
// and returns 2. --replay plays the recording into a pseudo-terminal and returns 0 once
// every byte of it has been received and handled. With --record, a recording that could
// not be written in full is said on standard error and the run ends with status 1.
int runDecodeLive(const Options& options, int argc, char** argv);

} // namespace rovan
