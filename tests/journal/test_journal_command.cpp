// `rovan --journal` and `rovan --gpx` of real recordings: a day of three drives named by a
// stored place, and GPX that gpsbabel, gpxpy and xmllint read back point for point.
#include "journal/journal_csv.h"
#include "nmea/nmea_intake.h"
#include "nmea/rmc_decoder.h"
#include "trip/fix_instant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>

namespace rovan {
namespace {

const QString kData = QStringLiteral(ROVAN_TEST_DATA "/trip/");
const QString kDebianPython = QStringLiteral("/usr/bin/python3"); // python3-gpxpy's

// Status -1 stands for a timeout or an abnormal exit; run returns this default when the wait
// fails.
struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end, with TZ set when given so the child's local times are fixed, and with
// AddressSanitizer leak reports off so they cannot change the exit status.
Outcome run(const QString& program, const QStringList& args, const QString& tz = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!tz.isEmpty())
        env.insert(QStringLiteral("TZ"), tz);
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    // Waits up to two minutes; a child still running then gives status -1 and no output.
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Every valid RMC of a recording: its instant, position and the odometer's km for it.
struct Fix {
    std::int64_t instantMs;
    GeoPoint point;
    double km;
};

// Collects fixes as NmeaIntake reports them: rmcHandled pairs each fix with the km last passed to
// distanceCovered, then resets it so each km value is attached to at most one fix.
class RecordingFixes : public FixHooks {
public:
    void distanceCovered(double km) override { km_ = km; }
    void rmcHandled(NavState& nav) override {
        // Only an RMC with both an instant and a position is kept; the km reported before a
        // skipped one is lost through the reset below.
        if (const auto at = rmcInstantMs(nav); at && nav.point)
            fixes.push_back({*at, *nav.point, km_});
        km_ = 0.0;
    }
    std::vector<Fix> fixes;

private:
    double km_ = 0.0;
};

// Feeds the whole recording in one call, so the fixes come back in the order they were pushed.
std::vector<Fix> fixesOf(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    NavState nav;
    RecordingFixes hooks;
    NmeaIntake intake(nav, hooks);
    intake.feed(f.readAll().toStdString());
    return hooks.fixes;
}

// One line of journal-day.expected: a drive's start, end, moving and stopped seconds, start and
// end counted from the recording day's midnight UTC, then its from and to places, where '-' means
// no stored name.
struct Expected {
    std::int64_t startS, endS, movingS, stoppedS;
    QString from, to;
};

std::vector<Expected> expectedDrives() {
    QFile f(kData + QStringLiteral("journal-day.expected"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<Expected> out;
    // Each line reads "start end moving stopped|from|to"; blank lines and lines starting with '#'
    // are skipped.
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('|'));
        const QStringList n = parts[0].split(QLatin1Char(' '));
        out.push_back({n[0].toLongLong(), n[1].toLongLong(), n[2].toLongLong(), n[3].toLongLong(),
                       parts[1], parts[2]});
    }
    return out;
}

// The recording day below is a whole number of days, so it marks that day's midnight UTC.
constexpr std::int64_t kDayS = 86400;
// 2010-04-03, the recording's date, in seconds since 1970.
constexpr std::int64_t kRecordingDayS = 14702 * kDayS;

TEST(JournalCommand, ADayOfThreeDrivesNamedByTheStoredPlace) {
    QTemporaryDir data;
    ASSERT_TRUE(QFile::copy(kData + QStringLiteral("journal-day-orte.rvn"),
                            data.filePath(QStringLiteral("orte.rvn"))));
    // Tokyo: nine hours ahead all year, so the local times are plain to check.
    const Outcome r = run(QStringLiteral(ROVAN_BINARY),
                          {QStringLiteral("--journal"), kData + QStringLiteral("journal-day.nmea"),
                           QStringLiteral("--data-dir"), data.path()},
                          QStringLiteral("Asia/Tokyo"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The output starts with kJournalBom, then the header line ending in CR LF.
    ASSERT_TRUE(r.out.startsWith(QByteArray(kJournalBom) + kJournalHeader + "\r\n"));
    QList<JournalEntry> drives;
    // Drops the three bytes of kJournalBom, splits at LF and skips the header; each entry line
    // still ends in CR, which chopped(1) removes before parsing.
    for (const QByteArray& line : r.out.mid(3).split('\n').mid(1)) {
        if (line.isEmpty())
            continue;
        const auto entry = readJournalLine(line.chopped(1));
        ASSERT_TRUE(entry) << line.toStdString();
        drives << *entry;
    }
    const std::vector<Expected> expected = expectedDrives();
    ASSERT_EQ(expected.size(), 3u);
    ASSERT_EQ(drives.size(), 3) << r.out.toStdString();
    const std::vector<Fix> fixes = fixesOf(kData + QStringLiteral("journal-day.nmea"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const JournalEntry& d = drives[i];
        const Expected& e = expected[static_cast<std::size_t>(i)];
        // Journal times are Tokyo local, nine hours ahead of UTC; subtracting that and the
        // recording day gives the expected file's scale, e.g. 13:00 local is 13*3600 - 9*3600 =
        // 14400.
        const std::int64_t startS = d.start.toSecsSinceEpoch() - 9 * 3600 - kRecordingDayS;
        const std::int64_t endS = d.end.toSecsSinceEpoch() - 9 * 3600 - kRecordingDayS;
        EXPECT_NEAR(startS, e.startS, 5);
        EXPECT_NEAR(endS, e.endS, 5);
        EXPECT_NEAR(d.movingS, e.movingS, 5);
        EXPECT_NEAR(d.durationS - d.movingS, e.stoppedS, 5) << "stopped within the drive";
        // For '-' the journal gives latitude and longitude with five decimals and a comma as
        // decimal mark, e.g. "48,12345 11,54321".
        if (e.from != QStringLiteral("-")) {
            EXPECT_EQ(d.from, e.from);
        } else {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d+,\\d{5} -?\\d+,\\d{5}$"))
                            .match(d.from)
                            .hasMatch())
                << d.from.toStdString();
        }
        if (e.to != QStringLiteral("-")) {
            EXPECT_EQ(d.to, e.to);
        }
        // The odometer's counting over the drive, and the great-circle track of its fixes.
        double odometer = 0.0;
        double track = 0.0;
        const Fix* previous = nullptr;
        // Only fixes whose whole second lies within the drive, both ends included, are summed.
        for (const Fix& f : fixes) {
            const std::int64_t s = f.instantMs / 1000 - kRecordingDayS;
            if (s < startS || s > endS)
                continue;
            // Fixes at the drive's first second are left out of the odometer sum, as their km was
            // covered before it began; e.g. fixes at start, start+1 and start+2 add only the last
            // two km values.
            if (s > startS)
                odometer += f.km;
            if (previous)
                track += surfaceDistanceKm(previous->point, f.point);
            previous = &f;
        }
        // The journal's km must match the odometer's count to half a metre and the fixes'
        // great-circle track to within five percent.
        EXPECT_NEAR(d.km, odometer, 0.0005);
        EXPECT_NEAR(d.km, track, 0.05 * track);
        EXPECT_GT(d.km, 5.0);
    }
    // secsTo from a later start to the earlier drive's end is negative, so a 360 s stop reads as
    // -360.
    EXPECT_NEAR(drives[1].start.secsTo(drives[0].end), -360, 5) << "the 6-minute stop";
    EXPECT_NEAR(drives[2].start.secsTo(drives[1].end), -600, 5) << "the 10-minute stop";
}

// (lat, lon, UTC time) of every track point a reader found, one per line.
QStringList pointsOfGpx(const QByteArray& gpx) {
    QStringList out;
    QXmlStreamReader xml(gpx);
    QString lat, lon;
    while (!xml.atEnd()) {
        xml.readNext();
        // A point's lat and lon are held until its time element comes; clearing lat afterwards
        // means a time element outside any point, as before the first trkpt, is never counted.
        if (xml.isStartElement() && xml.name() == QLatin1String("trkpt")) {
            lat = xml.attributes().value(QLatin1String("lat")).toString();
            lon = xml.attributes().value(QLatin1String("lon")).toString();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("time") && !lat.isEmpty()) {
            const QDateTime t = QDateTime::fromString(xml.readElementText(), Qt::ISODateWithMs);
            // Seven decimals and milliseconds since 1970, the same form as the expected list and
            // the gpxpy script, so the lists compare as strings.
            out << QStringLiteral("%1 %2 %3")
                       .arg(QString::number(lat.toDouble(), 'f', 7),
                            QString::number(lon.toDouble(), 'f', 7),
                            QString::number(t.toMSecsSinceEpoch()));
            lat.clear();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

TEST(JournalCommand, GpxIsReadBackPointForPoint) {
    // Any of gpsbabel, xmllint or gpxpy missing skips the test instead of failing it.
    for (const QString& tool : {QStringLiteral("gpsbabel"), QStringLiteral("xmllint")})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool.toStdString() << " is not installed (scripts/install-deps.sh)";
    if (run(kDebianPython, {QStringLiteral("-c"), QStringLiteral("import gpxpy")}).status != 0)
        GTEST_SKIP() << "python3-gpxpy is not installed (scripts/install-deps.sh)";

    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(kData + QStringLiteral("journal-day-orte.rvn"),
                            dir.filePath(QStringLiteral("orte.rvn"))));
    const QString gpx = dir.filePath(QStringLiteral("day.gpx"));
    const Outcome r = run(QStringLiteral(ROVAN_BINARY),
                          {QStringLiteral("--gpx"), kData + QStringLiteral("journal-day.nmea"),
                           QStringLiteral("-o"), gpx, QStringLiteral("--data-dir"), dir.path()});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    QFile file(gpx);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ours = file.readAll();
    EXPECT_EQ(ours.count("<trk>"), 3);
    EXPECT_EQ(ours.count("<trkseg>"), 3);
    EXPECT_EQ(ours.count("Parkplatz Süd; Tor 2"), 2)
        << "the end of one track, the start of the next";
    EXPECT_TRUE(ours.contains("<desc>ele: Höhe über dem mittleren Meeresspiegel"));

    // What the drives hold: every RMC fix from the start to the end of each drive.
    const std::vector<Fix> fixes = fixesOf(kData + QStringLiteral("journal-day.nmea"));
    // Expected points: every fix whose second lies within a drive, drive after drive, in the
    // string form pointsOfGpx produces.
    QStringList expected;
    for (const Expected& e : expectedDrives())
        for (const Fix& f : fixes) {
            const std::int64_t s = f.instantMs / 1000 - kRecordingDayS;
            if (s >= e.startS && s <= e.endS)
                expected << QStringLiteral("%1 %2 %3")
                                .arg(QString::number(f.point.latDeg, 'f', 7),
                                     QString::number(f.point.lonDeg, 'f', 7),
                                     QString::number(f.instantMs));
        }
    // Keeps an empty or near-empty expectation from letting the comparisons below pass.
    ASSERT_GT(expected.size(), 1900);
    EXPECT_EQ(pointsOfGpx(ours), expected);

    // xmllint --noout prints nothing and exits nonzero when the file is not well-formed XML.
    const Outcome lint = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), gpx});
    EXPECT_EQ(lint.status, 0) << lint.err.toStdString();

    const QString again = dir.filePath(QStringLiteral("gpsbabel.gpx"));
    // gpsbabel reads the GPX (-i gpx -f) and writes its own copy of the tracks only (-t, -o gpx
    // -F), whose points show what it understood.
    const Outcome babel = run(QStringLiteral("gpsbabel"),
                              {QStringLiteral("-t"), QStringLiteral("-i"), QStringLiteral("gpx"),
                               QStringLiteral("-f"), gpx, QStringLiteral("-o"),
                               QStringLiteral("gpx"), QStringLiteral("-F"), again});
    ASSERT_EQ(babel.status, 0) << babel.err.toStdString();
    QFile babelFile(again);
    ASSERT_TRUE(babelFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(pointsOfGpx(babelFile.readAll()), expected) << "as gpsbabel read them";

    // Prints each point as pointsOfGpx does, rounding the timestamp to whole milliseconds.
    const Outcome py =
        run(kDebianPython, {QStringLiteral("-c"),
                            QStringLiteral("import sys, gpxpy\n"
                                           "g = gpxpy.parse(open(sys.argv[1], encoding='utf-8'))\n"
                                           "for t in g.tracks:\n"
                                           "    for s in t.segments:\n"
                                           "        for p in s.points:\n"
                                           "            print('%.7f %.7f %d' % (p.latitude, "
                                           "p.longitude, round(p.time.timestamp() * 1000)))\n"),
                            gpx});
    ASSERT_EQ(py.status, 0) << py.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(py.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected)
        << "as gpxpy read them";
}

// Without -o the GPX goes to standard output; the gap in the recording splits the one track into
// two segments, and speed goes in the program's own extension namespace.
TEST(JournalCommand, GpxSegmentsEndAtGaps) {
    const Outcome r =
        run(QStringLiteral(ROVAN_BINARY),
            {QStringLiteral("--gpx"), kData + QStringLiteral("fifty-then-standing.nmea"),
             QStringLiteral("--data-dir"), QDir::tempPath()});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.count("<trk>"), 1);
    EXPECT_EQ(r.out.count("<trkseg>"), 2) << "the 30 s gap";
    EXPECT_TRUE(r.out.contains("<rovan:speed>50.0</rovan:speed>"));
    EXPECT_TRUE(r.out.contains("xmlns:rovan=\"urn:x-rovan:gpx-extensions:1\""));
}

// Wrong uses: status 2 for a bad command line or an input that cannot be opened, 1 for an output
// that cannot be written, each with its message on standard error.
TEST(JournalCommand, Mistakes) {
    struct Case {
        QStringList args;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {{QStringLiteral("--journal"), QStringLiteral("/nonexistent/x.nmea")}, 2, "cannot open"},
        {{QStringLiteral("--journal")}, 2, "--journal needs a recorded NMEA file"},
        {{QStringLiteral("--journal"), QStringLiteral("a"), QStringLiteral("--gpx"),
          QStringLiteral("b")},
         2,
         "only one of --journal and --gpx"},
        {{QStringLiteral("-o"), QStringLiteral("x.gpx")}, 2, "-o goes with --journal or --gpx"},
        {{QStringLiteral("--gpx"), kData + QStringLiteral("journal-day.nmea"), QStringLiteral("-o"),
          QStringLiteral("/nonexistent/x.gpx")},
         1,
         "cannot write /nonexistent/x.gpx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // --data-dir points every run at the temporary folder rather than the user's data folder.
        const Outcome r = run(QStringLiteral(ROVAN_BINARY),
                              c.args + QStringList{QStringLiteral("--data-dir"), QDir::tempPath()});
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.err.contains(c.said)) << r.err.toStdString();
    }
}

} // namespace
} // namespace rovan
