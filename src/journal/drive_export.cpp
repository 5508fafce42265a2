/*
 * Turns an NMEA recording into a GPX document for one journal entry. recordingFor picks the
 * recording whose stamped name is the latest not after the entry's start plus slack. driveGpx
 * replays the recording through NmeaIntake into DriveHooks, keeps the drives whose span overlaps
 * the entry and passes them with the hooks' points to gpxDocument.
 */
#include "journal/drive_export.h"

#include "journal/drive_hooks.h"
#include "journal/gpx_document.h"
#include "nmea/nmea_intake.h"

#include <QDir>
#include <string_view>

namespace rovan {

namespace {

const QString kStampFormat = QStringLiteral("yyyy-MM-dd_HHmmss");

// A local time held as UTC, as the journal holds it.
QDateTime localAsUtc(std::int64_t utcMs, const LocalOffset& offset) {
    // The offset is in seconds: an offset of 3600 adds 3,600,000 ms.
    return QDateTime::fromMSecsSinceEpoch(utcMs + std::int64_t{offset(utcMs)} * 1000, Qt::UTC);
}

} // namespace

QString recordingFor(const QString& folder, const JournalEntry& entry) {
    const QDateTime latest = entry.start.addSecs(kRecordingClockSlackS);
    // The names are sorted in reverse, and this stamp format sorts by time, so the first match
    // below is the latest one.
    QStringList names = QDir(folder).entryList({QStringLiteral("*.nmea")}, QDir::Files,
                                               QDir::Name | QDir::Reversed);
    for (const QString& name : names) {
        // chopped(5) strips ".nmea". A name that does not parse as a stamp is skipped.
        QDateTime named = QDateTime::fromString(name.chopped(5), kStampFormat);
        if (!named.isValid())
            continue;
        // The parsed fields are relabelled as UTC without shifting them, to match the entry's
        // local time held as UTC.
        named = QDateTime(named.date(), named.time(), Qt::UTC);
        if (named <= latest)
            return QDir(folder).filePath(name);
    }
    return {};
}

QString gpxFileName(const JournalEntry& entry) {
    return entry.start.toString(kStampFormat) + QStringLiteral(".gpx");
}

std::optional<QByteArray> driveGpx(const QByteArray& recording, const JournalEntry& entry,
                                   const QStringList* places, const LocalOffset& offset) {
    DriveHooks hooks(places, true);
    NavState nav;
    NmeaIntake intake(nav, hooks);
    intake.feed(
        std::string_view(recording.constData(), static_cast<std::size_t>(recording.size())));
    std::vector<Drive> overlapping;
    for (const Drive& drive : hooks.finish()) {
        // Whole seconds, as the journal writes them.
        const QDateTime start = localAsUtc(drive.start.instantMs / 1000 * 1000, offset);
        const QDateTime end = localAsUtc(drive.end.instantMs / 1000 * 1000, offset);
        // The overlap test is inclusive, so a drive that touches the entry at one instant counts.
        if (start <= entry.end && end >= entry.start)
            overlapping.push_back(drive);
    }
    // No overlapping drive gives no document.
    if (overlapping.empty())
        return std::nullopt;
    return gpxDocument(overlapping, hooks.points(), offset);
}

} // namespace rovan
