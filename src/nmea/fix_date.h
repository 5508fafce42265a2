#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rovan {

// A calendar date (UTC) as the receiver sends it.
struct FixDate {
    int year = 2000;
    int month = 1;
    int day = 1;
    bool operator==(const FixDate&) const = default;
};

// The date of an RMC date field "ddmmyy": years 80-99 are 19xx, the others 20xx. Empty when
// the field is not six digits or the day does not exist in that month (310206, 000000).
std::optional<FixDate> readFixDate(std::string_view field);

// Days from 1970-01-01 to the date (negative before it).
std::int64_t daysSinceEpoch(const FixDate& date);

} // namespace rovan
