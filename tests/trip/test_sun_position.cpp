// The sun's elevation against civil dawn and dusk computed by an independent library.
#include "trip/sun_position.h"

#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace rovan {
namespace {

constexpr double kCivilTwilightDeg = -6.0;
constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kDayMs = 86'400'000;

struct Moment {
    FixDate date;
    std::int64_t msOfDay = 0;
};

// "2025-03-20T04:34:40Z"
Moment readMoment(const std::string& text) {
    Moment m;
    m.date = FixDate{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
                     std::stoi(text.substr(8, 2))};
    m.msOfDay = (std::stoll(text.substr(11, 2)) * 3600 + std::stoll(text.substr(14, 2)) * 60 +
                 std::stoll(text.substr(17, 2))) *
                1000;
    return m;
}

double aboveTwilight(const GeoPoint& where, const FixDate& date, std::int64_t ms) {
    return sunElevationDeg(where, date, ms) - kCivilTwilightDeg;
}

// The crossing of -6 degrees within an hour of `near`, found minute by minute and refined
// by bisection to the millisecond; empty when there is none.
std::optional<std::int64_t> crossingNear(const GeoPoint& where, const Moment& near) {
    for (std::int64_t t = near.msOfDay - 60 * kMinuteMs; t < near.msOfDay + 60 * kMinuteMs;
         t += kMinuteMs) {
        std::int64_t lo = t;
        std::int64_t hi = t + kMinuteMs;
        const bool loAbove = aboveTwilight(where, near.date, lo) > 0;
        if (loAbove == (aboveTwilight(where, near.date, hi) > 0))
            continue;
        while (hi - lo > 1) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            ((aboveTwilight(where, near.date, mid) > 0) == loAbove ? lo : hi) = mid;
        }
        return lo;
    }
    return std::nullopt;
}

struct Row {
    std::string place;
    GeoPoint where;
    std::string solarDate;
    std::string dawn;
    std::string dusk;
};

std::vector<Row> readRows() {
    std::ifstream in(std::string(ROVAN_TEST_DATA) + "/sun/civil-twilight.csv");
    std::vector<Row> rows;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ';');)
            f.push_back(cell);
        if (f.size() != 6)
            continue;
        rows.push_back({f[0], GeoPoint{std::stod(f[1]), std::stod(f[2])}, f[3], f[4], f[5]});
    }
    return rows;
}

TEST(SunPosition, CivilDawnAndDuskWithinAMinuteOfTheReference) {
    const auto rows = readRows();
    ASSERT_EQ(rows.size(), 28u);
    int checked = 0;
    for (const Row& row : rows) {
        for (const auto& [what, text, rising] :
             {std::tuple{"dawn", row.dawn, true}, std::tuple{"dusk", row.dusk, false}}) {
            if (text.starts_with("none"))
                continue;
            const Moment reference = readMoment(text);
            const auto crossing = crossingNear(row.where, reference);
            ASSERT_TRUE(crossing) << row.place << " " << row.solarDate << " " << what;
            EXPECT_LE(std::abs(*crossing - reference.msOfDay), kMinuteMs)
                << row.place << " " << row.solarDate << " " << what << ": off by "
                << (*crossing - reference.msOfDay) / 1000 << " s";
            // The sun rises through -6 at dawn and sinks through it at dusk.
            EXPECT_EQ(aboveTwilight(row.where, reference.date, *crossing + kMinuteMs) > 0, rising)
                << row.place << " " << row.solarDate << " " << what;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 54);
}

TEST(SunPosition, NoCrossingOnADayOfMidnightSun) {
    int checked = 0;
    for (const Row& row : readRows()) {
        if (!row.dawn.starts_with("none"))
            continue;
        const Moment day = readMoment(row.solarDate + "T00:00:00Z");
        for (std::int64_t t = 0; t <= kDayMs; t += kMinuteMs)
            ASSERT_GT(aboveTwilight(row.where, day.date, t), 0) << row.place << " at " << t;
        ++checked;
    }
    EXPECT_EQ(checked, 1);
}

TEST(SunPosition, NoonAndMidnightAtTheEquinox) {
    // Greenwich at the March equinox: the sun near the zenith of the equator at noon, near
    // the nadir at midnight.
    const FixDate equinox{2025, 3, 20};
    EXPECT_NEAR(sunElevationDeg(GeoPoint{0.0, 0.0}, equinox, 12 * 3'600'000), 88.0, 2.0);
    EXPECT_NEAR(sunElevationDeg(GeoPoint{0.0, 0.0}, equinox, 0), -88.0, 2.0);
    // A moment past midnight is the same as the next day's.
    EXPECT_NEAR(sunElevationDeg(GeoPoint{52.52, 13.405}, equinox, kDayMs + 3'600'000),
                sunElevationDeg(GeoPoint{52.52, 13.405}, FixDate{2025, 3, 21}, 3'600'000), 1e-9);
}

} // namespace
} // namespace rovan
