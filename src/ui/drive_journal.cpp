/*
 * Links the position feed to the drive journal file and its statistics. Each RMC fix goes through
 * feed_, which decides whether it becomes a drive fix. An accepted fix restarts the silence clock,
 * updates the statistics and goes to writer_. A timer reports the time since the last fix to the
 * writer. Every write result passes through report, which emits journalChanged when the file's
 * change counter moved and emits writeFailed only for a new failure.
 */
#include "ui/drive_journal.h"

#include "cli/clock_time.h"
#include "nmea/nav_state.h"

#include <QDir>
#include <QTimeZone>

namespace rovan {

namespace {

const QString kJournalName = QStringLiteral("fahrtenbuch.csv");

} // namespace

DriveJournal::DriveJournal(const QString& dataFolder, const QStringList& places, QObject* parent)
    : QObject(parent), file_(QDir(dataFolder).filePath(kJournalName)),
      // The zone is asked for once: on the way out of a program that Qt ends (the display
      // server gone) its global zone may be gone before the last drive is closed.
      zone_(QTimeZone::systemTimeZone()),
      writer_(file_, [this](std::int64_t utcMs) { return localOffsetSeconds(utcMs); }) {
    feed_.setPlaces(&places);
    silenceTimer_.setInterval(kSilenceCheckMs);
    connect(&silenceTimer_, &QTimer::timeout, this, &DriveJournal::silenceCheck);
}

int DriveJournal::localOffsetSeconds(std::int64_t utcMs) const {
    return clockOffsetSeconds(zone_, utcMs);
}

void DriveJournal::load() {
    const JournalWrite loaded = file_.load();
    // Recorded before report runs, so loading the file never emits journalChanged by itself.
    changesSeen_ = file_.changes();
    report(loaded);
    silenceTimer_.start();
}

void DriveJournal::rmcHandled(const NavState& nav) {
    const std::optional<DriveFix> fix = feed_.rmcHandled(nav);
    if (!fix)
        return;
    sinceFix_.start();
    statistics_.fix(fix->instantMs, fix->speedKmh, fix->km);
    emit statisticsChanged();
    report(writer_.fix(*fix));
}

void DriveJournal::silenceCheck() {
    // Before the first accepted fix the elapsed timer is invalid, and no silence is reported.
    if (sinceFix_.isValid())
        silence(sinceFix_.elapsed());
}

void DriveJournal::silence(std::int64_t silentMs) {
    report(writer_.silence(silentMs));
}

void DriveJournal::finish() {
    // Stopped first, so no silence check reaches the writer after it has finished.
    silenceTimer_.stop();
    report(writer_.finish());
}

void DriveJournal::report(const JournalWrite& write) {
    if (file_.changes() != changesSeen_) {
        changesSeen_ = file_.changes();
        emit journalChanged();
    }
    // A failure the writer has already reported stays quiet, so a file that keeps failing gives
    // one message rather than one per fix.
    if (!write.ok && write.newFailure)
        emit writeFailed(write.message);
}

} // namespace rovan
