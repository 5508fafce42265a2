// The lines of "fahrtenbuch.csv": written for a German spreadsheet, read back, and lines that
// are no drive.
#include "journal/journal_csv.h"

#include <gtest/gtest.h>
#include <string>

namespace rovan {
namespace {

// Times are in milliseconds, so one second is 1000 of them.
constexpr std::int64_t kS = 1000;
// 2025-06-14 08:00:00 UTC.
constexpr std::int64_t kMorning = 1'749'888'000 * kS;

// Each instant gets the same 7200 s offset from UTC, which is why the 08:00 UTC start reads 10:00
// in the expected lines.
int twoHours(std::int64_t) {
    return 7200;
}

// The end lies 3723 s after the start, written as 1:02:03. The moving part is 50 km in 3000 s
// (0:50:00), which gives the 60,0 km/h average. 52.3456 km is written as 52,346 and 118.44 km/h as
// 118,4. The end point's coordinates are cut to five decimals.
Drive drive(std::string from, std::string to) {
    Drive d;
    d.start = {kMorning, GeoPoint{48.137, 11.575}, std::move(from)};
    d.end = {kMorning + 3723 * kS, GeoPoint{-33.8688149, -151.20931}, std::move(to)};
    d.km = 52.3456;
    d.movingMs = 3000 * kS;
    d.movingKm = 50.0;
    d.maxKmh = 118.44;
    return d;
}

TEST(JournalCsv, LineOfADrive) {
    struct Case {
        const char* legend;
        Drive drive;
        const char* line;
    };
    const Case cases[] = {
        {"coordinates with 5 decimals where no place is stored", drive("", ""),
         "14.06.2025 10:00:00;14.06.2025 11:02:03;48,13700 11,57500;-33,86881 -151,20931;"
         "52,346;1:02:03;0:50:00;60,0;118,4"},
        {"the stored place's name", drive("Garage Müller", "Büro"),
         "14.06.2025 10:00:00;14.06.2025 11:02:03;Garage Müller;Büro;52,346;1:02:03;0:50:00;"
         "60,0;118,4"},
        {"a name with ';' or '\"' is quoted", drive("Tor \"2\"; Süd", "a;b"),
         "14.06.2025 10:00:00;14.06.2025 11:02:03;\"Tor \"\"2\"\"; Süd\";\"a;b\";52,346;"
         "1:02:03;0:50:00;60,0;118,4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        const QByteArray line = journalLine(c.drive, twoHours);
        EXPECT_EQ(line.toStdString(), c.line);
        // The line is read back, but the rounding in it stays. The distance comes back as 52.346,
        // not 52.3456, and an empty place comes back as its coordinate text.
        const std::optional<JournalEntry> back = readJournalLine(line);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->from.toStdString(),
                  c.drive.start.place.empty() ? "48,13700 11,57500" : c.drive.start.place);
        EXPECT_EQ(back->start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                  QStringLiteral("2025-06-14 10:00:00"));
        EXPECT_DOUBLE_EQ(back->km, 52.346);
        EXPECT_EQ(back->durationS, 3723);
        EXPECT_EQ(back->movingS, 3000);
        EXPECT_DOUBLE_EQ(back->averageKmh, 60.0);
        EXPECT_DOUBLE_EQ(back->maxKmh, 118.4);
    }
}

TEST(JournalCsv, LinesThatAreNoDrive) {
    // Each line breaks one rule: empty, the header, eight or ten fields instead of nine, an ISO
    // date, a decimal point instead of a comma, minute 62, an unclosed quote, a byte the reader
    // rejects, or free text.
    const char* lines[] = {
        "",
        "Beginn;Ende;Start;Ziel;Strecke km;Dauer;Fahrzeit;\xC3\x98 km/h;max km/h",
        "14.06.2025 10:00:00;14.06.2025 11:02:03;a;b;52,346;1:02:03;0:50:00;60,0",
        "14.06.2025 10:00:00;14.06.2025 11:02:03;a;b;52,346;1:02:03;0:50:00;60,0;1;2",
        "2025-06-14 10:00;14.06.2025 11:02:03;a;b;52,346;1:02:03;0:50:00;60,0;118,4",
        "14.06.2025 10:00:00;14.06.2025 11:02:03;a;b;52.346;1:02:03;0:50:00;60,0;118,4",
        "14.06.2025 10:00:00;14.06.2025 11:02:03;a;b;52,346;1:62:03;0:50:00;60,0;118,4",
        "14.06.2025 10:00:00;14.06.2025 11:02:03;\"a;b;52,346;1:02:03;0:50:00;60,0;118,4",
        "14.06.2025 10:00:00;14.06.2025 11:02:03;\xFC;b;52,346;1:02:03;0:50:00;60,0;118,4",
        "Notiz: Reifen gewechselt",
    };
    for (const char* line : lines)
        EXPECT_FALSE(readJournalLine(QByteArrayView(line))) << line;
}

// The title uses the local start time without seconds and the start place. It then has an en dash
// and the end's coordinates, because no end place is stored.
TEST(JournalCsv, TitleOfATrack) {
    EXPECT_EQ(driveTitle(drive("Garage", ""), twoHours),
              QStringLiteral("14.06.2025 10:00 Garage \u2013 -33,86881 -151,20931"));
}

} // namespace
} // namespace rovan
