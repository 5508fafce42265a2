/*
 * Turns the intake's counters into the decoder's exit status and closing line on `err`. A run in
 * which neither a GGA nor an RMC sentence was accepted gives 1 with the reason, quiet or not.
 * Otherwise it gives 0 and prints the totals unless quiet.
 */
#include "cli/decode_summary.h"

namespace rovan {

int finishDecodeSummary(const NmeaIntake& intake, long redraws, bool quiet, std::FILE* err) {
    const IntakeCounts& counts = intake.counts();
    if (counts.gga == 0 && counts.rmc == 0) {
        std::fprintf(err,
                     "rovan: no GGA or RMC sentence accepted in %ld lines read (%ld rejected by "
                     "the character/checksum check)\n",
                     intake.linesSeen(), counts.rejected);
        return 1;
    }
    if (!quiet)
        std::fprintf(err,
                     "rovan: %ld lines read, %ld rejected by the character/checksum check, "
                     "%ld GGA and %ld RMC accepted (%ld without a fix), %ld redraws\n",
                     intake.linesSeen(), counts.rejected, counts.gga, counts.rmc,
                     counts.withoutFix, redraws);
    return 0;
}

} // namespace rovan
