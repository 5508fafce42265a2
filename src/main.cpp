/*
 * Chooses one mode from the parsed command line and runs it: usage, version, autostart, journal or
 * GPX export, file decoding, live decoding, or the window, and returns that mode's exit code as
 * the process status.
 */
#include "cli/autostart.h"
#include "cli/decode_command.h"
#include "cli/decode_live.h"
#include "cli/journal_command.h"
#include "cli/options.h"
#include "cli/path_options.h"
#include "ui/instrument_program.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string program = "rovan";
    const rovan::ParsedOptions parsed = rovan::parseOptions(args);
    // A parse error exits with status 2 before any other option is looked at.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program.c_str(),
                     parsed.error.c_str(), program.c_str());
        return 2;
    }
    const rovan::Options& options = parsed.options;
    if (options.help) {
        std::fputs(rovan::usageText(program).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("rovan %s\n", ROVAN_VERSION);
        return 0;
    }
    // Autostart is dispatched before the path checks and receives the raw arguments.
    if (!options.autostart.empty())
        return rovan::runAutostart(options.autostart, args, stdout, stderr);
    if (const std::string problem = rovan::pathOptionProblem(options); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), problem.c_str());
        return 2;
    }
    if (!options.journal.empty() || !options.gpx.empty())
        return rovan::runJournalCommand(options, stdout, stderr);
    // Decoding reads a file only when no live source (port, gpsd or replay) is named; otherwise it
    // decodes live.
    if (options.decode && options.port.empty() && options.gpsd.empty() && options.replay.empty())
        return rovan::runDecodeFile(options, stdout, stderr);

    if (options.decode)
        return rovan::runDecodeLive(options, argc, argv);
    return rovan::runWindow(options, argc, argv);
}
