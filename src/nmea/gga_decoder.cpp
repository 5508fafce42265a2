/*
 * Decodes a GGA sentence into a GgaRecord and copies it into NavState. Each record holds two
 * readings side by side: byte-sized time and degree/minute/second groups cut from fixed character
 * positions, and a fix time in milliseconds plus a signed GeoPoint at full precision. Each group
 * converts or fails on its own. ggaHasFix decides whether the record counts, and applyGga writes
 * it.
 */
#include "nmea/gga_decoder.h"

#include "nmea/field_piece.h"
#include "nmea/fix_time.h"
#include "nmea/nmea_field.h"
#include "nmea/number_parsing.h"
#include "nmea/rounding.h"

#include <iterator>

namespace rovan {

namespace {

constexpr int kTimeField = 2;
constexpr int kLatitudeField = 3;
constexpr int kLongitudeField = 5;
constexpr int kQualityField = 7;
constexpr int kAltitudeField = 10;
constexpr std::uint64_t kHighestFixQuality = 8;

// An 8-bit value from characters `first`.. of a field.
std::optional<std::uint8_t> readByte(std::string_view field, std::size_t first, std::size_t count) {
    // The parsed value is narrowed to its low eight bits: a degree field of 300 would store 44.
    const auto value = parseInteger(fieldPiece(field, first, count));
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*value);
}

// Whole seconds of arc from the (at most four) digits of the fraction of a minute
// ("2500" -> 15, "" -> 0). The fraction is digits / 10^count, a division of two exact whole
// numbers and so the same double as reading "0.2500".
std::optional<std::uint8_t> readSeconds(std::string_view fractionDigits) {
    static constexpr double kPowersOfTen[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    if (fractionDigits.empty()) {
        return std::uint8_t{0};
    }
    const auto digits = parseInteger(fractionDigits);
    // kPowersOfTen has five entries, so 0 to 4 digits are allowed; readPosition passes at most
    // four characters through fieldPiece.
    if (!digits || fractionDigits.size() >= std::size(kPowersOfTen)) {
        return std::nullopt;
    }
    const double fraction = static_cast<double>(*digits) / kPowersOfTen[fractionDigits.size()];
    // "2500" becomes 0.25 of a minute and so 15 seconds; "5" becomes 0.5 of a minute and 30
    // seconds.
    return static_cast<std::uint8_t>(roundHalfEven(fraction * 60.0));
}

std::optional<GgaTime> readTime(std::string_view field) {
    // Only characters 1 to 6 are read, so any fraction of a second is not used here.
    const auto hour = readByte(field, 1, 2);
    const auto minute = readByte(field, 3, 2);
    const auto second = readByte(field, 5, 2);
    if (!hour || !minute || !second) {
        return std::nullopt;
    }
    return GgaTime{*hour, *minute, *second};
}

std::optional<GgaPosition> readPosition(std::string_view latitude, std::string_view longitude) {
    const auto latDegrees = readByte(latitude, 1, 2);
    const auto latMinutes = readByte(latitude, 3, 2);
    // Latitude seconds start at character 6, after the minutes at 3-4 and the point at 5; the
    // longitude seconds start at 7.
    const auto latSeconds = readSeconds(fieldPiece(latitude, 6, 4));
    const auto lonDegrees = readByte(longitude, 1, 3);
    const auto lonMinutes = readByte(longitude, 4, 2);
    const auto lonSeconds = readSeconds(fieldPiece(longitude, 7, 4));
    if (!latDegrees || !latMinutes || !latSeconds || !lonDegrees || !lonMinutes || !lonSeconds) {
        return std::nullopt;
    }
    return GgaPosition{*latDegrees, *latMinutes, *latSeconds,
                       *lonDegrees, *lonMinutes, *lonSeconds};
}

} // namespace

GgaRecord readGga(std::string_view line) {
    const auto fields = GetNmeaFields<kAltitudeField>(line);
    return GgaRecord{
        readTime(fields[kTimeField]),
        readPosition(fields[kLatitudeField], fields[kLongitudeField]),
        parseDecimal(fields[kAltitudeField]),
        parseInteger(fields[kQualityField]),
        readFixTimeMs(fields[kTimeField]),
        readGeoPoint(fields[kLatitudeField], fields[kLatitudeField + 1], fields[kLongitudeField],
                     fields[kLongitudeField + 1]),
    };
}

bool ggaHasFix(const GgaRecord& record) {
    // A missing quality field, 0, or 9 and above means no fix, even when the time and position
    // both converted.
    return record.quality && *record.quality >= 1 && *record.quality <= kHighestFixQuality &&
           record.time && record.position;
}

void applyGga(const GgaRecord& record, NavState& nav) {
    // value_or with a default-constructed group writes zeros for anything that did not convert, so
    // values from an earlier sentence are not kept.
    const GgaTime time = record.time.value_or(GgaTime{});
    nav.utcHour = time.hour;
    nav.utcMinute = time.minute;
    nav.utcSecond = time.second;

    const GgaPosition position = record.position.value_or(GgaPosition{});
    nav.latDegrees = position.latDegrees;
    nav.latMinutes = position.latMinutes;
    nav.latSeconds = position.latSeconds;
    nav.lonDegrees = position.lonDegrees;
    nav.lonMinutes = position.lonMinutes;
    nav.lonSeconds = position.lonSeconds;

    nav.altitudeM = record.altitudeM.value_or(0.0);
    // altitudeConverted tells a real altitude of 0 m apart from an altitude field that failed to
    // read.
    nav.altitudeConverted = record.altitudeM.has_value();
}

} // namespace rovan
