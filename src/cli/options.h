#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rovan {

// What the command line asks for.
struct Options {
    bool help = false;
    bool version = false;
    bool decode = false;   // headless decoder: JSON lines instead of the window
    std::string input;     // --decode FILE, "-" for standard input
    long blockSize = 140;  // bytes per block fed to the intake (the serial threshold)
    std::string port;      // --port DEV: this receiver, stored port name untouched
    std::string replay;    // --replay FILE: feed a recording through a pseudo-terminal
    double speed = 1.0;    // --speed X: replay X times faster
    bool speedMax = false; // --speed max: replay as fast as the port takes the bytes
    bool demo = false;     // --demo: the bundled drive in a loop, settings in a temp dir
    std::string config;    // --config FILE: settings file
    std::string dataDir;   // --data-dir DIR: places and playlist folder
    std::string gpsd;      // --gpsd [HOST[:PORT]]: the port name "gpsd" or "gpsd:HOST:PORT"
    long baud = 0;         // --baud N: the receiver's rate for this run; 0: the stored one
    bool record = false;   // --record: record the drive for this run
    bool quiet = false;    // --quiet: no summary after --decode
    std::string autostart; // --autostart on|off: XDG autostart entry written or removed
    std::string journal;   // --journal FILE: the drives of a recording as journal lines
    std::string gpx;       // --gpx FILE: the drives of a recording as GPX tracks
    std::string output;    // -o FILE: where --journal or --gpx writes (default stdout)
};

struct ParsedOptions {
    Options options;
    std::string error; // empty when the command line was understood
};

ParsedOptions parseOptions(const std::vector<std::string>& args);

std::string usageText(const std::string& program);

} // namespace rovan
