/*
 * Writes the settings in one of two ways: on a one-thread pool when a single-shot timer, set from
 * the save schedule, fires; or at once on the calling thread, after waiting for any pool write.
 * The schedule is told each written total so that it can report when the next write is due.
 */
#include "ui/settings_writer.h"

#include <algorithm>
#include <utility>

namespace rovan {

SettingsWriter::SettingsWriter(SettingsStore& store, int intervalMs,
                               std::function<Settings()> snapshot, QObject* parent)
    : QObject(parent), store_(store), snapshot_(std::move(snapshot)), schedule_(intervalMs) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SettingsWriter::writeInBackground);
    thread_.setMaxThreadCount(1);
    clock_.start();
}

void SettingsWriter::totalChanged(double totalKm) {
    const qint64 now = clock_.elapsed();
    schedule_.totalChanged(totalKm, now);
    const std::optional<int64_t> due = schedule_.nextWriteDue();
    // A running timer is left alone, so an earlier due time stands; a due time already past gives
    // a delay of 0, firing at the next turn of the event loop.
    if (due && !timer_.isActive())
        timer_.start(static_cast<int>(std::max<int64_t>(0, *due - now)));
}

void SettingsWriter::writeInBackground() {
    const Settings snapshot = snapshot_();
    // The schedule counts the total as written before the save runs, even if the save then fails.
    schedule_.written(snapshot.storedTotalKm);
    // The writes run one at a time, so the run of failures needs no lock.
    thread_.start([store = store_, snapshot, &errors = errors_] {
        const IoResult written = store.save(snapshot);
        if (written.ok)
            errors.succeeded();
        else if (errors.failed(written.message) == ErrorOutlet::Stderr)
            logMessage(written.message);
    });
}

IoResult SettingsWriter::writeAtClose() {
    timer_.stop();
    // Cancelling keeps any later totalChanged from arming another background write after the
    // close.
    schedule_.cancel();
    return writeBeforeExit();
}

IoResult SettingsWriter::writeBeforeExit() {
    // Waiting first keeps a pool write from landing after this one and overwriting newer settings.
    thread_.waitForDone();
    return store_.save(snapshot_());
}

} // namespace rovan
