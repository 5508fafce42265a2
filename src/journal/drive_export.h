#pragma once

#include "journal/journal_csv.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace rovan {

// GPX of a journal's drive from the recording of "Aufzeichnen" that holds it: the recordings
// are fahrten/YYYY-MM-DD_HHMMSS.nmea in the data folder, named by the local time of their
// first byte (DriveRecorder), one per run of the program, so a drive is in the newest one
// begun before it started.

// How far the clock that named a recording may run ahead of the fixes' clock.
inline constexpr int kRecordingClockSlackS = 300;

// The recording in `folder` (the "fahrten" folder) that may hold the drive: the newest whose
// name is no later than the drive's local start (with the slack); empty when there is none.
QString recordingFor(const QString& folder, const JournalEntry& entry);

// The GPX file written for a drive: its local start time, as a recording is named.
QString gpxFileName(const JournalEntry& entry);

// The drives of `recording` (NMEA as received) that overlap the entry's time, as a GPX
// document (gpxDocument); empty when the recording holds none of it. `places` name the
// starts and ends as in the journal (may be null).
std::optional<QByteArray> driveGpx(const QByteArray& recording, const JournalEntry& entry,
                                   const QStringList* places, const LocalOffset& offset);

} // namespace rovan
