#pragma once

#include "app/options.h"
#include "serial/replay_feeder.h"

namespace rovan {

class TSerialPort;

// Gives a serial port the values the instrument uses for a GPS receiver: 4800 baud,
// 2300 us per character for the time-outs, blocks of 140 bytes, every report passed on.
void configureGpsPort(TSerialPort& port);

// The feeder's options for `--replay` / `--demo` from the command line.
ReplayOptions replayOptions(const Options& options);

} // namespace rovan
