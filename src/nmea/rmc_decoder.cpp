/*
 * Cuts an RMC sentence into its first ten fields in one pass and turns each group into an optional
 * value, so a field that fails to convert leaves only its own group empty.
 */
#include "nmea/rmc_decoder.h"

#include "nmea/fix_time.h"
#include "nmea/nmea_field.h"
#include "nmea/number_parsing.h"
#include "nmea/rounding.h"
#include "nmea/speed_units.h"

namespace rovan {

namespace {

constexpr int kTimeField = 2;
constexpr int kStatusField = 3;
constexpr int kLatitudeField = 4;
constexpr int kNorthSouthField = 5;
constexpr int kLongitudeField = 6;
constexpr int kEastWestField = 7;
constexpr int kSpeedField = 8;
constexpr int kCourseField = 9;
constexpr int kDateField = 10;

// For 10.0 kn, 10 / 0.277778 * 0.514444 * 10 is about 185.2, which speedKmhFromKnots rounds to 185
// and shows as 18.5 km/h.
double tenthsKmh(double knots) {
    return knots / kMetresPerSecondPerKmh * kMetresPerSecondPerKnot * 10.0;
}

std::optional<double> readSpeed(std::string_view field) {
    const auto knots = parseDecimal(field);
    if (!knots || *knots < 0.0 || *knots > kFastestKnots) {
        return std::nullopt;
    }
    return *knots + 0.0; // "-0.0" counts as 0
}

} // namespace

double speedKmhFromKnots(double knots) {
    return roundHalfEven(tenthsKmh(knots)) / 10.0;
}

RmcRecord readRmc(std::string_view line) {
    // When the date is the sentence's last field, "*" and the checksum stay in it and are cut off
    // before the date is read.
    const auto fields = GetNmeaFields<kDateField>(line);
    return RmcRecord{
        readSpeed(fields[kSpeedField]),
        parseDecimal(fields[kCourseField]),
        readFixTimeMs(fields[kTimeField]),
        fields[kStatusField] == "A",
        readGeoPoint(fields[kLatitudeField], fields[kNorthSouthField], fields[kLongitudeField],
                     fields[kEastWestField]),
        readFixDate(fields[kDateField].substr(0, fields[kDateField].find('*'))),
    };
}

// Cuts only up to the status field, as nothing after it is read.
bool rmcStatusActive(std::string_view line) {
    return GetNmeaFields<kStatusField>(line)[kStatusField] == "A";
}

} // namespace rovan
