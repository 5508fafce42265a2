#pragma once

#include "files/io_result.h"
#include "settings/save_schedule.h"
#include "settings/settings_store.h"
#include "ui/error_report.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <functional>

namespace rovan {

// The settings writes of a run. While driving, when the save schedule says so: on a thread
// of their own, one at a time, so that a slow disk never holds up a fix; a failure that
// repeats is said once on standard error. At close and on the way out: at once, after a
// write still running, so the last write is the newest. Qt Core only.
class SettingsWriter : public QObject {
public:
    // `store` has loaded the settings and outlives the writer; `snapshot` gives the settings
    // as they are now.
    SettingsWriter(SettingsStore& store, int intervalMs, std::function<Settings()> snapshot,
                   QObject* parent = nullptr);

    // The total as the settings hold it (loaded at start).
    void loaded(double totalKm) { schedule_.written(totalKm); }
    // A step of the drive; a changed total is written within the interval.
    void totalChanged(double totalKm);
    // The close: the schedule ends, and the settings are written now.
    IoResult writeAtClose();
    // The program ends without a close: the settings are written now.
    IoResult writeBeforeExit();

private:
    void writeInBackground();

    SettingsStore& store_;
    std::function<Settings()> snapshot_;
    SaveSchedule schedule_;
    QTimer timer_;
    QElapsedTimer clock_;
    // Used by the writes on thread_, which its destructor waits for.
    ErrorRun errors_{ErrorOutlet::Stderr, ErrorOutlet::Nowhere};
    QThreadPool thread_;
};

} // namespace rovan
