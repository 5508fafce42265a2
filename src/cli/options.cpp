/*
 * Parses the command line into Options and checks how the options combine. A first pass walks the
 * words once. A word not starting with "-", a lone "-" and every word after "--" are operands.
 * Each known option sets its field and, when it takes a value, reads that value inline after "="
 * (long names only) or from the next word, failing at once with a message. A second pass gives the
 * single operand to --decode and rejects conflicting sources and modes. usageText holds the
 * matching help.
 */
#include "cli/options.h"

#include "link/gpsd_address.h"
#include "serial/baud_rates.h"

#include <charconv>
#include <cmath>

namespace rovan {

namespace {

// from_chars must consume the whole text: "12x", "" and " 12" fail, and so does "+12", which
// from_chars does not accept.
bool parseLong(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Works as parseLong does; "inf" and "nan", which from_chars reads, are refused by the finiteness
// check.
bool parseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// A recording's name: "-" (standard input) or a word that is no option.
bool isFileWord(const std::string& word) {
    // "-" passes, while "" and "-x" do not, so "--journal -q" fails with the missing-file message.
    return word == "-" || (!word.empty() && word[0] != '-');
}

} // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    // Returns a copy of the result with the error set; fields parsed so far remain filled in.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };

    // Words that are no option: the FILE of --decode, wherever it stands (as with getopt,
    // `--decode -q FILE` and `--decode FILE -q` mean the same). After "--" every word is one,
    // so a file whose name starts with "-" can be given.
    std::vector<std::string> operands;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            // Everything after "--" is an operand, even "--help"; the loop stops here.
            operands.insert(operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            args.end());
            break;
        }
        // rfind("-", 0) tests only for a leading dash, so "-" and plain words such as "track.nmea"
        // are operands.
        if (a == "-" || a.rfind("-", 0) != 0) {
            operands.push_back(a);
            continue;
        }
        // Options with a value accept both "--name value" and "--name=value".
        std::string name = a;
        std::optional<std::string> inlineValue;
        // Single-dash options never take an inline value: "-o=x" is looked up as a name and fails
        // as unknown.
        if (a.rfind("--", 0) == 0) {
            if (auto eq = a.find('='); eq != std::string::npos) {
                name = a.substr(0, eq);
                // Splits at the first "=", so "--data-dir=a=b" gives the folder "a=b".
                inlineValue = a.substr(eq + 1);
            }
        }
        auto value = [&](std::string& out) -> bool {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            // When no word is left after the option, the caller reports its own missing-value
            // message.
            if (i + 1 >= args.size())
                return false;
            // Takes the next word whatever it is, so "--port --decode" sets the port to
            // "--decode"; the index then skips that word.
            out = args[++i];
            return true;
        };

        std::string v;
        if (name == "-h" || name == "--help") {
            o.help = true;
        } else if (name == "-V" || name == "--version") {
            o.version = true;
        } else if (name == "--decode") {
            // Its FILE comes as "--decode=FILE" or as a word of its own (see operands).
            o.decode = true;
            // Only the inline form fills the input here; a separate FILE is an operand handled
            // after the loop.
            if (inlineValue)
                o.input = *inlineValue;
        } else if (name == "--block-size") {
            // The bounds are 1 to 1L << 24, i.e. 16777216 bytes; "0", "99999999" and any
            // non-number fail.
            if (!value(v) || !parseLong(v, o.blockSize) || o.blockSize < 1 ||
                o.blockSize > (1L << 24))
                return fail("--block-size needs a whole number from 1 to 16777216");
        } else if (name == "--port") {
            if (!value(o.port) || o.port.empty())
                return fail("--port needs a device, e.g. /dev/ttyUSB0 or Com5");
        } else if (name == "--replay") {
            if (!value(o.replay) || o.replay.empty())
                return fail("--replay needs a recording file");
        } else if (name == "--speed") {
            if (!value(v))
                return fail("--speed needs a number above 0 or \"max\"");
            // Only these two spellings mean max; "Max" goes to parseDouble and fails.
            if (v == "max" || v == "MAX")
                o.speedMax = true;
            else if (!parseDouble(v, o.speed) || o.speed <= 0)
                return fail("--speed needs a number above 0 or \"max\"");
        } else if (name == "--gpsd") {
            std::string address;
            // The address is optional: the next word is taken only when it does not start with
            // "-", so "--gpsd --decode" passes an empty address on.
            if (inlineValue)
                address = *inlineValue;
            else if (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0)
                address = args[++i];
            o.gpsd = gpsdPortName(QString::fromStdString(address)).toStdString();
            // An empty name from gpsdPortName counts as an invalid address.
            if (o.gpsd.empty())
                return fail("--gpsd needs HOST or HOST:PORT with a port from 1 to 65535");
        } else if (name == "--baud") {
            // The number must be one that isOfferedBaudRate accepts; the message lists the six
            // rates.
            if (!value(v) || !parseLong(v, o.baud) || !isOfferedBaudRate(o.baud))
                return fail("--baud needs one of 4800, 9600, 19200, 38400, 57600, 115200");
        } else if (name == "--record") {
            o.record = true;
        } else if (name == "--demo") {
            o.demo = true;
        } else if (name == "--config") {
            if (!value(o.config) || o.config.empty())
                return fail("--config needs a settings file");
        } else if (name == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty())
                return fail("--data-dir needs a folder");
        } else if (name == "-q" || name == "--quiet") {
            o.quiet = true;
        } else if (name == "--journal") {
            if (!value(o.journal) || !isFileWord(o.journal))
                return fail("--journal needs a recorded NMEA file");
        } else if (name == "--gpx") {
            if (!value(o.gpx) || !isFileWord(o.gpx))
                return fail("--gpx needs a recorded NMEA file");
        } else if (name == "-o" || name == "--output") {
            if (!value(o.output) || o.output.empty())
                return fail("-o needs a file to write");
        } else if (name == "--autostart") {
            // Only exactly "on" or "off" is accepted, case-sensitive.
            if (!value(o.autostart) || (o.autostart != "on" && o.autostart != "off"))
                return fail("--autostart needs \"on\" or \"off\"");
        } else {
            // Reports the word as typed, including any "=value".
            return fail("unknown option '" + a + "'");
        }
    }

    // Operands are checked before --help and --version return, so "--help extra" still fails
    // without --decode.
    if (!operands.empty()) {
        if (!o.decode)
            return fail("unexpected argument '" + operands.front() +
                        "' (a FILE is decoded with --decode FILE)");
        // "--decode=a b" fails too, because an inline FILE and an operand count as two.
        if (operands.size() > 1 || !o.input.empty())
            return fail("--decode reads one FILE");
        o.input = operands.front();
    }
    if (o.help || o.version)
        return result;
    // --journal and --gpx stand alone: they exclude each other, any live source, --demo, --decode,
    // --record and --autostart, and -o is allowed only with them.
    if (!o.journal.empty() || !o.gpx.empty()) {
        if (!o.journal.empty() && !o.gpx.empty())
            return fail("give only one of --journal and --gpx");
        if (o.decode || o.demo || !o.port.empty() || !o.gpsd.empty() || !o.replay.empty() ||
            !o.autostart.empty() || o.record)
            return fail("--journal and --gpx read a recorded file; give no other source");
    } else if (!o.output.empty()) {
        return fail("-o goes with --journal or --gpx");
    }
    // Each bool adds 0 or 1; for example, a FILE with --port gives 2 and fails.
    int sources = !o.input.empty() + !o.port.empty() + !o.gpsd.empty() + !o.replay.empty() + o.demo;
    if (sources > 1)
        return fail("give only one of FILE, --port, --gpsd, --replay and --demo");
    // "--decode --demo" counts as one source, so this separate check is what catches it.
    if (o.decode && o.demo)
        return fail("--demo shows the window; decode the drive with --decode FILE");
    if (!o.autostart.empty() && (o.decode || o.demo))
        return fail("--autostart starts the window; give it the window's options only");
    // --decode with no source reads standard input, as if "-" had been given.
    if (o.decode && sources == 0)
        o.input.push_back('-'); // the input is empty here; "= \"-\"" trips a false GCC 12 warning
    return result;
}

std::string usageText(const std::string& program) {
    // The help text; the option names, ranges and rates written here must match the checks above.
    return "Usage: " + program +
           " [OPTION]...\n"
           "ROVAN: an in-car GPS instrument for NMEA 0183 receivers.\n"
           "\n"
           "Without options the instrument window opens on the stored serial port.\n"
           "\n"
           "  --port DEV            use this receiver (Com1..Com8 or a device path such as\n"
           "                        /dev/ttyUSB0); the stored port name stays as it is\n"
           "  --gpsd [HOST[:PORT]]  take the receiver from gpsd (default localhost:2947)\n"
           "  --baud N              the receiver's rate for this run: 4800 (default), 9600,\n"
           "                        19200, 38400, 57600 or 115200\n"
           "  --record              record every received byte to fahrten/ in the data\n"
           "                        folder\n"
           "  --replay FILE         feed a recorded NMEA file through a pseudo-terminal at\n"
           "                        the receiver's pace\n"
           "  --speed X             replay X times faster (default 1), or \"max\"\n"
           "  --demo                replay the bundled demo drive in a loop, with settings\n"
           "                        and files in a temporary folder\n"
           "  --decode [FILE|-]     no window: decode FILE (default: standard input), --port,\n"
           "                        --gpsd or --replay and print one JSON object per line\n"
           "                        each time the instrument would be redrawn; FILE may\n"
           "                        stand anywhere among the options\n"
           "  --block-size N        with --decode FILE: bytes per received block (default 140)\n"
           "  -q, --quiet           with --decode: no summary on standard error\n"
           "  --journal FILE        no window: the drives of a recorded NMEA file (\"-\":\n"
           "                        standard input) as the lines of fahrtenbuch.csv\n"
           "                        (UTF-8 with BOM, \";\", decimal comma), named by the stored\n"
           "                        places of the data folder, times in local time\n"
           "  --gpx FILE            no window: the drives of a recorded NMEA file as GPX 1.1,\n"
           "                        one track per drive\n"
           "  -o, --output FILE     with --journal or --gpx: write FILE instead of standard\n"
           "                        output (replaced only once completely written)\n"
           "  --autostart on|off    start the window at every login (with the other options\n"
           "                        given) or no longer: ~/.config/autostart/rovan.desktop\n"
           "  --config FILE         settings file (default ~/.config/Quendel/rovan.ini)\n"
           "  --data-dir DIR        folder of orte.rvn and liste.txt\n"
           "  -h, --help            show this help and exit\n"
           "  -V, --version         show the version and exit\n"
           "\n"
           "Exit status: 0 on success; 1 when the program could not keep running, --decode\n"
           "accepted no GGA or RMC sentence or its recording could not be written; 2 on a\n"
           "usage error, an input, recording or port that cannot be opened, a --config or\n"
           "--data-dir that cannot be used, or no display for the window.\n";
}

} // namespace rovan
