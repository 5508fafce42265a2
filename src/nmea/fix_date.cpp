/*
 * Reads an RMC ddmmyy field into a checked calendar date and turns any date into a count of days
 * since 1970-01-01, using whole-number arithmetic only.
 */
#include "nmea/fix_date.h"

namespace rovan {

namespace {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

} // namespace

std::optional<FixDate> readFixDate(std::string_view field) {
    if (field.size() != 6) {
        return std::nullopt;
    }
    int pairs[3];
    for (int i = 0; i < 3; ++i) {
        const char a = field[2 * i];
        const char b = field[2 * i + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9') {
            return std::nullopt;
        }
        pairs[i] = (a - '0') * 10 + (b - '0');
    }
    const FixDate date{pairs[2] >= 80 ? 1900 + pairs[2] : 2000 + pairs[2], pairs[1], pairs[0]};
    // The month is tested before daysInMonth is called, because daysInMonth indexes kDays by month
    // - 1 and so needs a month from 1 to 12.
    if (date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > daysInMonth(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

std::int64_t daysSinceEpoch(const FixDate& date) {
    // Counted in years that start on 1 March, so the leap day ends a year.
    const std::int64_t y = date.month <= 2 ? date.year - 1 : date.year;
    // Subtracting 399 first makes the division round toward minus infinity for negative years,
    // where plain division would round toward zero.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t m = date.month > 2 ? date.month - 3 : date.month + 9;
    const std::int64_t dayOfYear = (153 * m + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01: y is 1969, era 4, yearOfEra 369, m 10, dayOfYear 306 and dayOfEra 135080;
    // then 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

} // namespace rovan
