#pragma once

#include "cli/options.h"

namespace rovan {

// The instrument program: creates the application and every window in start-up order,
// shows the instrument and runs the event loop until the instrument window closes.
//
// Where the GPS data comes from:
//   - no option: the stored port ("Com" of the settings);
//   - --port DEV: that receiver; the stored port name is written back unchanged;
//   - --replay FILE [--speed X]: the recording, played through a pseudo-terminal pair at the
//     receiver's pace (X times faster); the window opens the pair's slave like a receiver;
//   - --demo [--speed X]: the bundled drive (see demo_recording.h) in a loop, with the
//     settings file and the data folder in a fresh temporary folder that is removed at
//     exit, unless --config or --data-dir name others.
// SIGTERM, SIGINT and SIGHUP close the window as "&Beenden" does, settings written; when
// they cannot be written, standard error says why and the exit status is 1.
// A second start with the same settings file (also through a symbolic link) says "ROVAN
// läuft bereits." on standard error and in a box, and returns 1; a signal closes the box.
//
// ROVAN_SAVE_INTERVAL_MS in the environment shortens the interval of the settings writes
// while driving (for tests; 60000 otherwise, the longest accepted).
//
// With ROVAN_TRACE_STARTUP set in the environment, the program prints
// "rovan: window shown at <seconds since the epoch>" to standard error when the window
// is first painted (for start-up measurements).
//
// Before Qt starts, the recording is read and the window system chosen (window_platform.h).
//
// Returns the program's exit code: 0 after a normal close; 2 when the recording cannot be
// read or there is no display; 1 when the replay cannot start, the program already runs or
// the settings could not be written at a signal.
int runWindow(const Options& options, int argc, char** argv);

} // namespace rovan
