/*
 * Writes a Drive as one journal line and reads a line back into a JournalEntry, shifting UTC by
 * the LocalOffset and using comma decimals and H:MM:SS durations. Reading is strict: field count,
 * date format, decimal comma and two-digit minutes and seconds must all match, or the line is no
 * drive. driveTitle reuses the same local time and place text.
 */
#include "journal/journal_csv.h"

#include <QList>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace rovan {

const QByteArray kJournalHeader =
    QByteArrayLiteral("Beginn;Ende;Start;Ziel;Strecke km;Dauer;Fahrzeit;\xC3\x98 km/h;max km/h");

namespace {

constexpr int kFields = 9;
const QString kDateTimeFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");

QDateTime localTime(std::int64_t utcMs, const LocalOffset& offset) {
    // The offset is in seconds, scaled to ms, and the shifted instant is kept as UTC so formatting
    // shows the wall time: with an offset of 7200, 08:00 UTC prints as 10:00.
    return QDateTime::fromMSecsSinceEpoch(utcMs + std::int64_t{offset(utcMs)} * 1000, Qt::UTC);
}

QString decimal(double value, int decimals) {
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString duration(std::int64_t ms) {
    // Rounds to the nearest second: 1499 ms gives 0:00:01, 1500 ms gives 0:00:02; hours are not
    // padded and may pass 23, so 3725000 ms prints 1:02:05.
    const std::int64_t s = (ms + 500) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString placeText(const DriveSpot& spot) {
    if (!spot.place.empty())
        return QString::fromStdString(spot.place);
    if (!spot.point)
        return {};
    // Without a place name, the coordinates with 5 decimals and a comma each, separated by a
    // space; without a point, an empty field.
    return decimal(spot.point->latDeg, 5) + QLatin1Char(' ') + decimal(spot.point->lonDeg, 5);
}

QString field(const QString& text) {
    // Quoted only when needed: a"b;c becomes "a""b;c".
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The fields of a line, quotes undone; empty when a quote is left open.
std::optional<QStringList> fieldsOf(const QString& line) {
    QStringList fields;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote; a single quote ends the quoted
            // part, and any text after it still goes into the same field.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                current += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (quoted)
        return std::nullopt;
    // The last field has no separator after it, so an empty line yields one empty field and a
    // trailing ';' yields an empty last field.
    fields << current;
    return fields;
}

// A local date and time as written, held as UTC so that no zone's rules touch it.
QDateTime readDateTime(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 2)
        return {};
    const QDate date = QDate::fromString(parts[0], QStringLiteral("dd.MM.yyyy"));
    const QTime time = QTime::fromString(parts[1], QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return {};
    // Any mismatch gives an invalid QDateTime; a doubled or extra space already fails the two-part
    // split.
    return QDateTime(date, time, Qt::UTC);
}

std::optional<double> readDecimal(QString text) {
    // A decimal point is refused to keep the comma form strict; "8,806" reads as 8.806.
    if (text.contains(QLatin1Char('.')))
        return std::nullopt;
    bool ok = false;
    const double v = text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

std::optional<std::int64_t> readDuration(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    std::int64_t s = 0;
    for (qsizetype i = 0; i < 3; ++i) {
        bool ok = false;
        const long long v = parts[i].toLongLong(&ok);
        // Hours may have any width, but minutes and seconds need exactly two digits up to 59:
        // 0:10:30 gives 630, 0:7:30 fails.
        if (!ok || v < 0 || (i > 0 && (v > 59 || parts[i].size() != 2)))
            return std::nullopt;
        s = s * 60 + v;
    }
    return s;
}

} // namespace

QByteArray journalLine(const Drive& d, const LocalOffset& offset) {
    const QStringList fields{
        localTime(d.start.instantMs, offset).toString(kDateTimeFormat),
        localTime(d.end.instantMs, offset).toString(kDateTimeFormat),
        field(placeText(d.start)),
        field(placeText(d.end)),
        decimal(d.km, 3),
        duration(d.durationMs()),
        duration(d.movingMs),
        decimal(d.averageKmh(), 1),
        decimal(d.maxKmh, 1),
    };
    return fields.join(QLatin1Char(';')).toUtf8();
}

std::optional<JournalEntry> readJournalLine(QByteArrayView line) {
    const QString text = QString::fromUtf8(line);
    // The round trip through UTF-8 catches invalid bytes, which fromUtf8 would otherwise replace
    // silently.
    if (text.toUtf8() != line)
        return std::nullopt; // not UTF-8
    const std::optional<QStringList> f = fieldsOf(text);
    if (!f || f->size() != kFields)
        return std::nullopt;
    JournalEntry e;
    e.start = readDateTime((*f)[0]);
    e.end = readDateTime((*f)[1]);
    if (!e.start.isValid() || !e.end.isValid())
        return std::nullopt;
    e.from = (*f)[2];
    e.to = (*f)[3];
    const auto km = readDecimal((*f)[4]);
    const auto durationS = readDuration((*f)[5]);
    const auto movingS = readDuration((*f)[6]);
    const auto average = readDecimal((*f)[7]);
    const auto max = readDecimal((*f)[8]);
    if (!km || !durationS || !movingS || !average || !max)
        return std::nullopt;
    e.km = *km;
    e.durationS = *durationS;
    e.movingS = *movingS;
    e.averageKmh = *average;
    e.maxKmh = *max;
    return e;
}

QString driveTitle(const Drive& drive, const LocalOffset& offset) {
    return localTime(drive.start.instantMs, offset).toString(QStringLiteral("dd.MM.yyyy HH:mm")) +
           QLatin1Char(' ') + placeText(drive.start) + QStringLiteral(" \u2013 ") +
           placeText(drive.end);
}

} // namespace rovan
