/*
 * Turns a recorded NMEA file into the drive journal or a GPX document. The recording runs through
 * an NmeaIntake into DriveHooks, which collect the drives (and, for GPX, the points), and finish()
 * hands them over once the whole input has been read. Times are converted with the host zone's
 * offset at each instant. The result is built whole in memory, then written either durably to the
 * -o file or to `out` and flushed.
 */
#include "cli/journal_command.h"

#include "cli/clock_time.h"
#include "cli/decoder_places.h"
#include "files/durable_write.h"
#include "journal/drive_hooks.h"
#include "journal/gpx_document.h"
#include "journal/journal_csv.h"
#include "nmea/nmea_intake.h"

#include <QFile>
#include <QTimeZone>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace rovan {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Runs the recording through the intake into `hooks`; false (said on `err`) when it cannot
// be read.
bool readRecording(const std::string& path, DriveHooks& hooks, std::FILE* err) {
    std::unique_ptr<std::FILE, FileCloser> owned;
    std::FILE* in = stdin;
    // Only "-" means standard input here; parseOptions lets no empty name through for --journal or
    // --gpx.
    if (path != "-") {
        owned.reset(std::fopen(path.c_str(), "rb"));
        if (!owned) {
            std::fprintf(err, "rovan: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
            return false;
        }
        in = owned.get();
    }
    NavState nav;
    NmeaIntake intake(nav, hooks);
    std::array<char, 65536> block;
    for (;;) {
        const std::size_t n = std::fread(block.data(), 1, block.size(), in);
        // The last, short block (possibly empty) is fed before the end-of-file check, so no tail
        // of the input is lost.
        intake.feed(std::string_view(block.data(), n));
        if (n < block.size()) {
            if (std::ferror(in)) {
                std::fprintf(err, "rovan: cannot read %s: %s\n", path.c_str(),
                             std::strerror(errno));
                return false;
            }
            if (std::feof(in))
                return true;
        }
    }
}

} // namespace

int runJournalCommand(const Options& options, std::FILE* out, std::FILE* err) {
    const bool gpx = !options.gpx.empty();
    const QStringList places = loadDecoderPlaces(options, err);
    DriveHooks hooks(&places, gpx);
    if (!readRecording(gpx ? options.gpx : options.journal, hooks, err))
        return 2;
    const std::vector<Drive>& drives = hooks.finish();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The offset is found per instant rather than once, so drives on either side of a
    // daylight-saving change each get their own offset; an unknown or UTC host zone counts as
    // central European time.
    const LocalOffset offset = [&zone](std::int64_t ms) { return clockOffsetSeconds(zone, ms); };

    QByteArray bytes;
    if (gpx) {
        bytes = gpxDocument(drives, hooks.points(), offset);
    } else {
        // The CSV form is a byte-order mark, the header and every drive line, each ended by CR LF.
        bytes = QByteArray(kJournalBom) + kJournalHeader + "\r\n";
        for (const Drive& drive : drives)
            bytes += journalLine(drive, offset) + "\r\n";
    }
    if (!options.output.empty()) {
        const QString path = QString::fromStdString(options.output);
        const IoResult written = replaceFileDurably(path, bytes);
        if (!written.ok) {
            std::fprintf(err, "rovan: cannot write %s: %s\n", options.output.c_str(),
                         written.message.toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out) !=
            static_cast<std::size_t>(bytes.size()) ||
        std::fflush(out) != 0) {
        std::fprintf(err, "rovan: cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace rovan
