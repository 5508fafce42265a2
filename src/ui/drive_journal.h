#pragma once

#include "journal/drive_feed.h"
#include "journal/journal_file.h"
#include "journal/journal_writer.h"
#include "trip/trip_statistics.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QTimer>
#include <memory>

namespace rovan {

struct NavState;

// What the window keeps of the drives: every valid RMC goes into the trip statistics of the
// odometer dialog and into the journal "fahrtenbuch.csv" of the data folder (JournalWriter),
// and a timer closes the open drive once the receiver has been silent long enough. A write
// that fails is said once (writeFailed); driving goes on.
class DriveJournal : public QObject {
    Q_OBJECT

public:
    // How often the timer asks how long the receiver has been silent.
    static constexpr int kSilenceCheckMs = 5000;

    // The journal in `dataFolder`; the places name the starts and ends and must outlive
    // the journal.
    DriveJournal(const QString& dataFolder, const QStringList& places, QObject* parent = nullptr);

    // Reads the journal; a drive left open by a power cut stays as it was last written.
    void load();

    // The intake's hooks.
    void distanceCovered(double km) { feed_.distanceCovered(km); }
    void rmcHandled(const NavState& nav);
    // The program ends: the open drive is closed.
    void finish();
    // The receiver has been silent for `silentMs` (the timer asks; tests may call it).
    void silence(std::int64_t silentMs);

    TripStatistics& statistics() { return statistics_; }
    const TripStatistics& statistics() const { return statistics_; }
    const JournalFile& file() const { return file_; }
    // The last failure said, empty once a write succeeded.
    const QString& failure() const { return file_.failure(); }
    // Seconds local time runs ahead of UTC at an instant, by the host's rules as the clock
    // hands show it: the journal's LocalOffset.
    int localOffsetSeconds(std::int64_t utcMs) const;

signals:
    // The statistics took a fix.
    void statisticsChanged();
    // A line of the journal was written.
    void journalChanged();
    // A read or write failed for a reason not said before: to be shown once.
    void writeFailed(const QString& message);

private:
    void report(const JournalWrite& write);
    void silenceCheck();

    TripStatistics statistics_;
    DriveFeed feed_;
    JournalFile file_;
    QTimeZone zone_; // the host's, for the local times of the journal
    JournalWriter writer_;
    QTimer silenceTimer_;
    QElapsedTimer sinceFix_;
    std::uint64_t changesSeen_ = 0;
};

} // namespace rovan
