// Keeps a journal file from NMEA read on standard input, as the window does while driving,
// until the input ends (then the open drive is closed) or the process is killed.
//     journal_feeder FILE
#include "journal/drive_feed.h"
#include "journal/journal_file.h"
#include "journal/journal_writer.h"
#include "nmea/nmea_intake.h"

#include <cstdio>
#include <unistd.h>

namespace {

class Hooks : public rovan::FixHooks {
public:
    explicit Hooks(rovan::JournalWriter& writer) : writer_(writer) {}
    void distanceCovered(double km) override { feed_.distanceCovered(km); }
    void rmcHandled(rovan::NavState& nav) override {
        if (const auto fix = feed_.rmcHandled(nav))
            report(writer_.fix(*fix));
    }
    static void report(const rovan::JournalWrite& w) {
        if (w.newFailure)
            std::fprintf(stderr, "journal_feeder: %s\n", w.message.toLocal8Bit().constData());
    }

private:
    rovan::DriveFeed feed_;
    rovan::JournalWriter& writer_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    rovan::JournalFile file(QString::fromLocal8Bit(argv[1]));
    Hooks::report(file.load());
    rovan::JournalWriter writer(file, [](std::int64_t) { return 0; });
    Hooks hooks(writer);
    rovan::NavState nav;
    rovan::NmeaIntake intake(nav, hooks);
    char block[512];
    ssize_t n;
    while ((n = ::read(0, block, sizeof block)) > 0)
        intake.feed(std::string_view(block, static_cast<std::size_t>(n)));
    Hooks::report(writer.finish());
    return 0;
}
