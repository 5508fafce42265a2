// A journal drive's GPX from the recording that holds it.
#include "journal/drive_export.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rovan {
namespace {

// Local time two hours ahead of UTC.
int twoHours(std::int64_t) {
    return 7200;
}

JournalEntry entryAt(const char* start, const char* end) {
    JournalEntry e;
    e.start = QDateTime::fromString(QString::fromLatin1(start), Qt::ISODate);
    e.end = QDateTime::fromString(QString::fromLatin1(end), Qt::ISODate);
    e.start = QDateTime(e.start.date(), e.start.time(), Qt::UTC);
    e.end = QDateTime(e.end.date(), e.end.time(), Qt::UTC);
    return e;
}

TEST(DriveExport, TheRecordingIsTheNewestBegunBeforeTheDrive) {
    QTemporaryDir dir;
    for (const char* name : {"2025-06-13_180000.nmea", "2025-06-14_070000.nmea",
                             "2025-06-14_120000.nmea", "2025-06-14_093000.gpx", "notes.nmea"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* start;
        const char* recording;
    } rows[] = {
        {"2025-06-14T09:30:00", "2025-06-14_070000.nmea"},
        {"2025-06-14T06:50:00", "2025-06-13_180000.nmea"},
        // The computer's clock that named it ran a little ahead of the fixes.
        {"2025-06-14T11:57:00", "2025-06-14_120000.nmea"},
        {"2025-06-20T08:00:00", "2025-06-14_120000.nmea"},
        {"2025-06-13T17:00:00", ""},
    };
    for (const auto& r : rows) {
        const JournalEntry entry = entryAt(r.start, r.start);
        const QString expected =
            *r.recording ? dir.filePath(QString::fromLatin1(r.recording)) : QString();
        EXPECT_EQ(recordingFor(dir.path(), entry), expected) << r.start;
    }
    EXPECT_EQ(recordingFor(dir.filePath(QStringLiteral("missing")),
                           entryAt("2025-06-14T09:30:00", "2025-06-14T09:30:00")),
              QString());
    EXPECT_EQ(gpxFileName(entryAt("2025-06-14T09:30:05", "2025-06-14T10:00:00")),
              QStringLiteral("2025-06-14_093005.gpx"));
}

// The day of three drives (tools/make_journal_day.py): the second drive's GPX holds one track
// of its points only; a time the recording does not cover gives none.
TEST(DriveExport, TheDrivesOfTheRecordingThatOverlapTheEntry) {
    QFile file(QStringLiteral(ROVAN_TEST_DATA "/trip/journal-day.nmea"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray recording = file.readAll();
    // journal-day.expected: the second drive from 42479 to 43079 s UTC of 03.04.2010.
    const std::optional<QByteArray> gpx = driveGpx(
        recording, entryAt("2010-04-03T13:48:00", "2010-04-03T13:57:00"), nullptr, &twoHours);
    ASSERT_TRUE(gpx.has_value());
    EXPECT_EQ(gpx->count("<trk>"), 1);
    EXPECT_TRUE(gpx->contains("<time>2010-04-03T11:47:59Z</time>")) << "its first point";
    EXPECT_TRUE(gpx->contains("<time>2010-04-03T11:57:59Z</time>")) << "its last point";
    EXPECT_FALSE(gpx->contains("<time>2010-04-03T11:41:59Z</time>")) << "the first drive's end";
    EXPECT_FALSE(driveGpx(recording, entryAt("2010-04-04T13:48:00", "2010-04-04T13:57:00"), nullptr,
                          &twoHours));
}

} // namespace
} // namespace rovan
