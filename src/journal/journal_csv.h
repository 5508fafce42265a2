#pragma once

#include "trip/drive_rule.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace rovan {

// Seconds local time runs ahead of UTC at an instant (ms since 1970); the program passes
// the clock's rule (clockOffsetSeconds with the host's zone).
using LocalOffset = std::function<int(std::int64_t utcMs)>;

// The journal "fahrtenbuch.csv" as a German spreadsheet opens it: UTF-8 with a byte-order
// mark, ";" between fields, a decimal comma, CR LF, a header line, one line per drive:
//
//   Beginn;Ende;Start;Ziel;Strecke km;Dauer;Fahrzeit;Ø km/h;max km/h
//   14.06.2025 10:00:00;14.06.2025 10:10:30;Garage;48,13705
//   11,66265;8,806;0:10:30;0:10:00;50,3;50,0
//
//   Beginn, Ende   local date and time (dd.MM.yyyy HH:mm:ss)
//   Start, Ziel    the stored place's name, else latitude and longitude in decimal degrees
//                  with 5 decimals, north and east positive; a field holding ";" or a
//                  quote is quoted, its quotes doubled
//   Strecke km     the odometer's counting over the drive, 3 decimals
//   Dauer          from start to end, Fahrzeit the moving time within it, H:MM:SS
//   Ø km/h         distance counted while moving / moving time; max km/h: ConfirmedMaximum
inline constexpr char kJournalBom[] = "\xEF\xBB\xBF";
extern const QByteArray kJournalHeader;

// The line of a drive (without line end).
QByteArray journalLine(const Drive& drive, const LocalOffset& offset);

// One drive as read back from the journal.
struct JournalEntry {
    QDateTime start; // local date and time as written, kept as UTC so no zone shifts it
    QDateTime end;
    QString from;
    QString to;
    double km = 0.0;
    std::int64_t durationS = 0;
    std::int64_t movingS = 0;
    double averageKmh = 0.0;
    double maxKmh = 0.0;

    bool operator==(const JournalEntry&) const = default;
};

// Reads a journal line; empty for the header and for a line that is no drive.
std::optional<JournalEntry> readJournalLine(QByteArrayView line);

// "14.06.2025 10:00 Garage – Büro": a drive's name, by its local start time and places.
QString driveTitle(const Drive& drive, const LocalOffset& offset);

} // namespace rovan
