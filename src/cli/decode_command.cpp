/*
 * Decodes NMEA text without a window. The input is standard input when the name is empty or "-",
 * otherwise the named file opened in binary mode. It is read in blocks of options.blockSize bytes,
 * and each block goes to an NmeaIntake whose hooks are a JsonFixWriter, so every redraw becomes
 * one JSON line on `out`. The writer and the place list are built before the intake and outlive
 * it. At end of input the writer is flushed, and finishDecodeSummary decides the exit status.
 */
#include "cli/decode_command.h"

#include "cli/decode_summary.h"
#include "cli/decoder_places.h"
#include "cli/json_fix_writer.h"
#include "nmea/nmea_intake.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace rovan {

namespace {

// Closes the file the unique_ptr owns on every return path; standard input is never placed in it.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

int runDecodeFile(const Options& options, std::FILE* out, std::FILE* err) {
    const bool fromStdin = options.input.empty() || options.input == "-";
    std::unique_ptr<std::FILE, FileCloser> owned;
    std::FILE* in = stdin;
    if (!fromStdin) {
        owned.reset(std::fopen(options.input.c_str(), "rb"));
        if (!owned) {
            std::fprintf(err, "rovan: cannot open %s: %s\n", options.input.c_str(),
                         std::strerror(errno));
            return 2;
        }
        in = owned.get();
    }
    const std::string name = fromStdin ? std::string("standard input") : options.input;

    NavState nav;
    OdometerCounters counters;
    JsonFixWriter writer(counters, out);
    const QStringList places = loadDecoderPlaces(options, err);
    writer.setPlaces(&places);
    NmeaIntake intake(nav, writer);

    std::vector<char> block(static_cast<std::size_t>(options.blockSize));
    for (;;) {
        std::size_t n = std::fread(block.data(), 1, block.size(), in);
        if (n > 0)
            intake.feed(std::string_view(block.data(), n));
        if (n < block.size()) {
            if (std::ferror(in)) {
                // errno is saved first, because the flush below may change it before it is
                // printed.
                int e = errno;
                // Writes out what was decoded before the read error.
                writer.flush();
                std::fprintf(err, "rovan: cannot read %s: %s\n", name.c_str(), std::strerror(e));
                return 2;
            }
            if (std::feof(in))
                break;
        }
    }
    if (!writer.flush()) {
        std::fprintf(err, "rovan: cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    return finishDecodeSummary(intake, writer.objectsWritten(), options.quiet, err);
}

} // namespace rovan
