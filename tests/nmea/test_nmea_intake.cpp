// The intake as the main window and the decoder command use it: blocks in, hook calls out.
#include "nmea/nmea_intake.h"
#include "nmea_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rovan {
namespace {

using test::RecordingHooks;
using test::withChecksum;

// kRmc and kGga carry matching checksums. kBadRmc is kRmc with a different checksum, so it is
// rejected.
const std::string kRmc = "$GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*19";
const std::string kGga = "$GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,*4A";
const std::string kGsa = "$GPGSA,A,3,,,,,,,,,,,,,2.0,1.9,0.8*30";
const std::string kBadRmc = "$GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*1A";

// After a GGA alone, speed and course are still zero and the key is empty, because only an RMC
// builds the key.
const std::string kAfterGga = "utc=12:0:0 lat=47/30/15 lon=11/5/50 alt=512.3 speed=0 course=0 key=";
const std::string kAfterGgaRmc =
    "utc=12:0:0 lat=47/30/15 lon=11/5/50 alt=512.3 speed=18.5 course=90 key=475025-110917";

class NmeaIntakeTest : public ::testing::Test {
protected:
    // The members are declared in this order because each is built from those before it: the hooks
    // take the counters, and the intake takes nav and the hooks.
    NavState nav;
    OdometerCounters counters;
    RecordingHooks hooks{counters};
    NmeaIntake intake{nav, hooks};

    std::vector<std::string> events() const { return hooks.events; }
};

TEST_F(NmeaIntakeTest, GgaThenRmcInOneBlock) {
    intake.feed(kGga + "\r\n" + kRmc + "\r\n");
    const std::vector<std::string> expected = {
        "odometer trip=0.005144 total=0.005144", // the first RMC counts one second
        "chart",
        "rmc " + kAfterGgaRmc,
        "redraw line=2 RMC " + kAfterGgaRmc,
    };
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(intake.linesSeen(), 2);
    EXPECT_EQ(intake.buffered(), 0u);
}

// With no GGA yet, the key comes from the zero position, giving "0-0", while speed and the
// odometer update as usual.
TEST_F(NmeaIntakeTest, RmcBeforeAnyGgaHasNoPosition) {
    intake.feed(kRmc + "\r\n");
    const std::string after = "utc=0:0:0 lat=0/0/0 lon=0/0/0 alt=0 speed=18.5 course=90 key=0-0";
    const std::vector<std::string> expected = {
        "odometer trip=0.005144 total=0.005144",
        "chart",
        "rmc " + after,
        "redraw line=1 RMC " + after,
    };
    EXPECT_EQ(events(), expected);
}

// nav.date and nav.dateTimeMs change together, and only for an active RMC with a valid date. A
// void RMC changes nothing, and an impossible date (31 June) or an empty one keeps the last date
// and its time while the position still follows. The last step shows a new date taking its own
// time, 5 s after midnight.
TEST_F(NmeaIntakeTest, DateAndSignedPositionForTheSun) {
    auto rmc = [](const std::string& time, const std::string& status, const std::string& where,
                  const std::string& date) {
        return withChecksum("$GPRMC," + time + "," + status + "," + where + ",10.0,90.0," + date +
                            ",,") +
               "\r\n";
    };
    EXPECT_EQ(nav.date, std::nullopt);
    EXPECT_EQ(nav.point, std::nullopt);
    // A GGA sets the position, not the date.
    intake.feed(withChecksum("$GPGGA,120000,3345.0000,S,15115.0000,E,1,07,1.2,5,M,0,M,,") +
                "\r\n");
    EXPECT_EQ(nav.point, (GeoPoint{-33.75, 151.25}));
    EXPECT_EQ(nav.date, std::nullopt);

    struct Step {
        std::string line;
        std::optional<FixDate> date;
        std::optional<std::int64_t> timeMs;
        std::optional<GeoPoint> point;
    };
    const Step steps[] = {
        {rmc("120001", "A", "4030.0000,N,07400.0000,W", "210625"), FixDate{2025, 6, 21},
         43'201'000, GeoPoint{40.5, -74.0}},
        // No fix: nothing changes.
        {rmc("120002", "V", "4100.0000,N,07400.0000,W", "220625"), FixDate{2025, 6, 21},
         43'201'000, GeoPoint{40.5, -74.0}},
        // An unreadable date keeps the last one; the position still moves.
        {rmc("120003", "A", "4100.0000,N,07400.0000,W", "310625"), FixDate{2025, 6, 21},
         43'201'000, GeoPoint{41.0, -74.0}},
        {rmc("120004", "A", "4100.0000,N,07400.0000,W", ""), FixDate{2025, 6, 21}, 43'201'000,
         GeoPoint{41.0, -74.0}},
        // A position that cannot be read keeps the last one.
        {rmc("000005", "A", ",,,", "220625"), FixDate{2025, 6, 22}, 5'000, GeoPoint{41.0, -74.0}},
    };
    for (const Step& step : steps) {
        intake.feed(step.line);
        EXPECT_EQ(nav.date, step.date) << step.line;
        EXPECT_EQ(nav.dateTimeMs, step.timeMs) << step.line;
        EXPECT_EQ(nav.point, step.point) << step.line;
    }
}

// Each block redraws at most once, after its last line, naming the last accepted GGA or RMC and
// its line number. GSA, GSV, unknown, rejected or short lines after it do not cancel the redraw.
// In the RMC-then-GGA row the key stays "0-0", because the RMC built it before the GGA gave a
// position.
TEST_F(NmeaIntakeTest, AnyFixInTheBlockRedrawsOnceAfterIt) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> redraws;
        const char* legend;
    };
    const Case cases[] = {
        {{kGga}, {"redraw line=1 GGA " + kAfterGga}, "GGA alone"},
        {{kGga, kRmc, kGsa}, {"redraw line=2 RMC " + kAfterGgaRmc}, "GGA, RMC, GSA"},
        {{kGga, kRmc, withChecksum("$GNGSA,A,3,,,,,,,,,,,,,2.0,1.9,0.8"),
          withChecksum("$GPGSV,1,1,00")},
         {"redraw line=2 RMC " + kAfterGgaRmc},
         "a second ending in GSA and GSV"},
        {{kGga, kRmc, kRmc, kRmc}, {"redraw line=4 RMC " + kAfterGgaRmc}, "three RMC, one redraw"},
        {{kGga, kRmc, kBadRmc}, {"redraw line=2 RMC " + kAfterGgaRmc}, "last line rejected"},
        {{kGga, kRmc, withChecksum("$PGRMZ,246,F,3")},
         {"redraw line=2 RMC " + kAfterGgaRmc},
         "last line unknown"},
        {{kRmc, kGga, kGsa},
         {"redraw line=2 GGA utc=12:0:0 lat=47/30/15 lon=11/5/50 alt=512.3 speed=18.5 course=90 "
          "key=0-0"},
         "the last fix sentence names the redraw"},
        {{kGsa, kGga}, {"redraw line=2 GGA " + kAfterGga}, "fix after GSA"},
        {{kGga, "", "ab", "$GPG"},
         {"redraw line=1 GGA " + kAfterGga},
         "short lines behind a fix neither count nor clear it"},
        {{kGsa, withChecksum("$GPGSV,1,1,00"), kBadRmc}, {}, "no fix at all"},
    };
    for (const Case& c : cases) {
        NavState caseNav;
        OdometerCounters caseCounters;
        RecordingHooks caseHooks{caseCounters};
        NmeaIntake caseIntake(caseNav, caseHooks);
        std::string block;
        for (const std::string& line : c.lines) {
            block += line + "\r\n";
        }
        caseIntake.feed(block);
        EXPECT_EQ(caseHooks.withPrefix("redraw"), c.redraws) << c.legend;
    }
    // A block without a fix sentence does not redraw; the values stay for the next redraw.
    intake.feed(kGga + "\r\n" + kRmc + "\r\n" + kGsa + "\r\n");
    intake.feed(kGsa + "\r\n" + withChecksum("$GPGSV,1,1,00") + "\r\n");
    intake.feed(kGsa + "\r\n" +
                withChecksum("$GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,"
                             "512.3,M,47.0,M,,") +
                "\r\n" + kGsa + "\r\n");
    EXPECT_EQ(hooks.withPrefix("redraw"),
              (std::vector<std::string>{"redraw line=2 RMC " + kAfterGgaRmc,
                                        "redraw line=7 GGA " + kAfterGgaRmc}));
}

// An RMC with the given time field, speed in knots and latitude (minutes of 47 degrees N).
std::string rmcAt(const std::string& time, const std::string& knots,
                  const std::string& latitude = "4730.2500") {
    // The latitude field holds degrees and minutes north, and the default 4730.2500 matches kGga.
    return withChecksum("$GPRMC," + time + ",A," + latitude + ",N,01105.8333,E," + knots +
                        ",90.0,010106,,");
}

// Each increment is rounded to whole millimetres. At 1 Hz that gives 3 × 5144 = 15432 mm, and
// every 2 s gives 5144 + 2 × 10289 = 25722. At 10 Hz the first RMC counts a second and the rest
// count 514, 514, 3601 for 700 ms and 514, 10287 in all. A repeat from a second talker in the same
// second adds 0. "1E3" is not a readable speed.
TEST_F(NmeaIntakeTest, OdometerCountsTheFixTimeAndTheChartEachSecond) {
    struct Case {
        const char* legend;
        std::vector<std::string> rmcs;
        long long tripMm;
        std::size_t chartSamples;
        std::size_t handled; // valid RMC sentences
    };
    // 0.1 minutes of latitude are 185.3 m on the mean earth sphere.
    const Case cases[] = {
        {"1 Hz",
         {rmcAt("120000", "10.0"), rmcAt("120001", "10.0"), rmcAt("120002", "10.0")},
         15432,
         3,
         3},
        {"every 2 s (4800 baud Garmin)",
         {rmcAt("120000", "10.0"), rmcAt("120002", "10.0"), rmcAt("120004", "10.0")},
         25722,
         3,
         3},
        {"10 Hz",
         {rmcAt("120000.0", "10.0"), rmcAt("120000.1", "10.0"), rmcAt("120000.2", "10.0"),
          rmcAt("120000.9", "10.0"), rmcAt("120001.0", "10.0")},
         10287,
         2,
         5},
        {"GPRMC and GARMC of one second",
         {rmcAt("120000", "10.0"), rmcAt("120000", "10.0"), rmcAt("120001", "10.0"),
          rmcAt("120001", "10.0")},
         10288,
         2,
         4},
        {"a void RMC counts nothing; the next valid one counts the time since the last",
         {rmcAt("120000", "10.0"), withChecksum("$GPRMC,120001,V,,,,,,,010106,,"),
          rmcAt("120002", "10.0")},
         15433,
         2,
         2},
        {"absurd and negative speeds count nothing",
         {rmcAt("120000", "1000.5"), rmcAt("120001", "-3"), rmcAt("120002", "1E3")},
         0,
         3,
         3},
        {"unreadable times count one second and sample each",
         {rmcAt("", "10.0"), rmcAt("12", "10.0"), rmcAt("", "10.0")},
         15432,
         3,
         3},
        {"a gap over 5 s counts the distance between the two fixes",
         {rmcAt("120000", "10.0"), rmcAt("120010", "10.0", "4730.3500")},
         5144 + 185325,
         2,
         2},
        {"a gap over 5 s across void sentences (a tunnel)",
         {rmcAt("120000", "10.0"), withChecksum("$GPRMC,120001,V,,,,,,,010106,,"),
          withChecksum("$GPRMC,120005,V,,,,,,,010106,,"), rmcAt("120006", "10.0", "4730.3500")},
         5144 + 185325,
         2,
         2},
        {"a gap whose distance means more than 300 km/h counts nothing",
         {rmcAt("120000", "10.0"), rmcAt("120010", "10.0", "4731.0000")},
         5144,
         2,
         2},
        {"a gap after a fix without a position counts nothing",
         {withChecksum("$GPRMC,120000,A,,,,,10.0,90.0,010106,,"),
          rmcAt("120010", "10.0", "4730.3500")},
         5144,
         2,
         2},
    };
    // A gap over 5 s counts the great-circle distance between the two positions instead; 0.1
    // minutes of latitude is 185,325 mm. 0.75 minutes in 10 s, about 500 km/h, is over the 300
    // km/h limit and counts nothing, as does a gap whose earlier sentence had no position. Void
    // RMCs neither count, sample the chart nor reach the rmc hook.
    for (const Case& c : cases) {
        NavState caseNav;
        OdometerCounters caseCounters;
        RecordingHooks caseHooks{caseCounters};
        NmeaIntake caseIntake(caseNav, caseHooks);
        for (const std::string& rmc : c.rmcs) {
            caseIntake.feed(rmc + "\r\n");
        }
        EXPECT_EQ(std::llround(caseCounters.tripKm * 1e6), c.tripMm) << c.legend;
        // The trip and total counters start equal here, so every increment must reach both.
        EXPECT_EQ(caseCounters.totalKm, caseCounters.tripKm) << c.legend;
        // Five 10 Hz sentences spanning one second give two chart samples, while three unreadable
        // times give three.
        EXPECT_EQ(caseHooks.withPrefix("chart").size(), c.chartSamples) << c.legend;
        EXPECT_EQ(caseHooks.withPrefix("rmc").size(), c.handled) << c.legend;
    }
}

// A speed above 1000 kn shows as 0 km/h and emits no odometer event. Exactly 1000 kn still counts
// and shows 1852.0.
TEST_F(NmeaIntakeTest, AbsurdSpeedShowsZeroAndCountsNothing) {
    intake.feed(kGga + "\r\n" + kRmc + "\r\n");
    ASSERT_EQ(nav.speedKmh, 18.5);
    const double tripKm = counters.tripKm;
    intake.feed(rmcAt("120001", "1000.001") + "\r\n");
    EXPECT_EQ(nav.speedKmh, 0.0);
    EXPECT_EQ(counters.tripKm, tripKm);
    EXPECT_EQ(hooks.withPrefix("odometer").size(), 1u);
    intake.feed(rmcAt("120002", "1000") + "\r\n"); // the fastest speed that counts
    EXPECT_EQ(nav.speedKmh, 1852.0);
    EXPECT_EQ(hooks.withPrefix("odometer").size(), 2u);
}

// An active RMC without a speed still samples the chart and builds the key from the GGA position.
// It emits no odometer event, and both counters keep their hand-set values.
TEST_F(NmeaIntakeTest, RmcWithoutSpeedLeavesTheCountersAlone) {
    counters.tripKm = 1.5;
    counters.totalKm = 99.5;
    intake.feed(kGga + "\r\n" + withChecksum("$GPRMC,120001,A,,,,,,,010106,,") + "\r\n");
    const std::string after =
        "utc=12:0:0 lat=47/30/15 lon=11/5/50 alt=512.3 speed=0 course=0 key=475025-110917";
    const std::vector<std::string> expected = {"chart", "rmc " + after,
                                               "redraw line=2 RMC " + after};
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(counters.tripKm, 1.5);
    EXPECT_EQ(counters.totalKm, 99.5);
}

TEST_F(NmeaIntakeTest, LogShowsEveryLineBeforeItsCheckAndEachRejection) {
    hooks.logging = true;
    const std::string lowerCase = "$GPRMC,120000,a,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*19";
    intake.feed(kGga + "\r\n" + kBadRmc + "\r\n" + lowerCase + "\r\nab\r\n" + kGsa + "\r\n");
    const std::vector<std::string> expected = {
        "log " + kGga,
        "log " + kBadRmc,
        "log Checksummenfehler!",
        "log " + lowerCase,
        "log Checksummenfehler!",
        "log " + kGsa,
        "redraw line=1 GGA " + kAfterGga,
    };
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(nav.altitudeM, 512.3);
    EXPECT_EQ(nav.speedKmh, 0.0);
    // The decoder's summary counts the same: two rejected, one GGA; "ab" is too short to check.
    EXPECT_EQ(intake.counts().rejected, 2);
    EXPECT_EQ(intake.counts().gga, 1);
    EXPECT_EQ(intake.counts().rmc, 0);

    hooks.events.clear();
    hooks.logging = false;
    // With the log off, rejections are still counted, which brings rejected to 3, and the valid
    // RMC brings rmc to 1.
    intake.feed(kBadRmc + "\r\n" + kRmc + "\r\n");
    for (const std::string& event : hooks.events)
        EXPECT_NE(event.rfind("log ", 0), 0u) << event; // the log is off
    EXPECT_FALSE(hooks.events.empty());
    EXPECT_EQ(intake.counts().rejected, 3); // counted without the log as well
    EXPECT_EQ(intake.counts().rmc, 1);
}

TEST_F(NmeaIntakeTest, NegativeAltitudeIsDecoded) {
    intake.feed(withChecksum("$GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,-46.8,M,,") +
                "\r\n");
    EXPECT_EQ(hooks.withPrefix("redraw"),
              std::vector<std::string>{"redraw line=1 GGA utc=9:47:36 lat=52/51/1 lon=5/18/49 "
                                       "alt=-4 speed=0 course=0 key="});
}

// Any two-letter talker is accepted: BD, GN, IN and GQ sentences are all decoded by their sentence
// type.
TEST_F(NmeaIntakeTest, AnyTalkerIsDecoded) {
    intake.feed(
        withChecksum("$BDGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,") + "\r\n" +
        withChecksum("$GNRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,") + "\r\n");
    EXPECT_EQ(hooks.withPrefix("redraw"),
              std::vector<std::string>{"redraw line=2 RMC " + kAfterGgaRmc});

    // The integrated navigation of marine units (Humminbird) and QZSS.
    for (const char* talker : {"IN", "GQ"}) {
        hooks.events.clear();
        intake.feed(withChecksum("$" + std::string(talker) +
                                 "RMC,120001,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,") +
                    "\r\n");
        EXPECT_EQ(hooks.withPrefix("redraw").size(), 1u) << talker;
    }
}

// A void RMC, or a GGA with quality 0, an empty or out-of-range quality, an empty position or an
// empty time, is reported as "none". Such sentences change neither nav, the counters nor the event
// list, and each adds to withoutFix. Qualities 1 to 8 are fixes, and since each GGA is fed as its
// own block, each one redraws once.
TEST_F(NmeaIntakeTest, SentencesWithoutAFixChangeNothingTheDriverSees) {
    intake.feed(kGga + "\r\n" + kRmc + "\r\n");
    const NavState before = nav;
    const OdometerCounters countersBefore = counters;
    hooks.events.clear();
    hooks.fixReports.clear();
    struct Row {
        std::string line;
        const char* report;
    };
    const Row voids[] = {
        {withChecksum("$GPRMC,120001,V,,,,,,,010106,,N"), "GPRMC none"},
        {withChecksum("$GPRMC,120002,V,4730.9000,N,01105.8333,E,54.0,180.0,010106,,"),
         "GPRMC none"},
        {withChecksum("$GPGGA,120003,,,,,0,00,50.0,,M,0.0,M,,0000"), "GPGGA none"},
        {withChecksum("$GPGGA,120004,0000.0000,N,00000.0000,E,0,00,0.0,0.0,M,0.0,M,,"),
         "GPGGA none"},
        {withChecksum("$GPGGA,120005,,,,,1,00,50.0,,M,0.0,M,,"), "GPGGA none"},
        {withChecksum("$GPGGA,,4730.2500,N,01105.8333,E,1,07,1.2,12.3,M,47.0,M,,"), "GPGGA none"},
        {withChecksum("$GPGGA,120006,4730.2500,N,01105.8333,E,,07,1.2,12.3,M,47.0,M,,"),
         "GPGGA none"},
        {withChecksum("$GPGGA,120007,4730.2500,N,01105.8333,E,9,07,1.2,12.3,M,47.0,M,,"),
         "GPGGA none"},
    };
    for (const Row& row : voids) {
        intake.feed(row.line + "\r\n");
        EXPECT_EQ(hooks.fixReports.back(), row.report) << row.line;
    }
    EXPECT_EQ(nav, before);
    EXPECT_EQ(counters.totalKm, countersBefore.totalKm);
    EXPECT_EQ(counters.tripKm, countersBefore.tripKm);
    EXPECT_TRUE(hooks.events.empty()) << hooks.events.front();
    EXPECT_EQ(intake.counts().withoutFix, static_cast<long>(std::size(voids)));

    // Every quality from 1 (GPS) to 8 (simulation) is a fix.
    for (int quality = 1; quality <= 8; ++quality) {
        intake.feed(withChecksum("$GPGGA,120008,4730.2500,N,01105.8333,E," +
                                 std::to_string(quality) + ",07,1.2,400,M,47.0,M,,") +
                    "\r\n");
        EXPECT_EQ(hooks.fixReports.back(), "GPGGA fix") << quality;
    }
    EXPECT_EQ(nav.altitudeM, 400.0);
    EXPECT_EQ(hooks.withPrefix("redraw").size(), 8u);
}

// Only LF ends a line, and every CR before it is stripped. So "\r\r\n" ends the GSA cleanly, and
// LF-only endings number lines the same way.
TEST_F(NmeaIntakeTest, LinesMayEndInLfAloneOrInSeveralCrs) {
    hooks.logging = true;
    intake.feed(kGga + "\n" + kRmc + "\n" + kGsa + "\r\r\n");
    const std::vector<std::string> expected = {
        "log " + kGga,
        "log " + kRmc,
        "odometer trip=0.005144 total=0.005144",
        "chart",
        "rmc " + kAfterGgaRmc,
        "log " + kGsa, // every CR before the LF belongs to the line end
        "redraw line=2 RMC " + kAfterGgaRmc,
    };
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(intake.linesSeen(), 3);
}

TEST_F(NmeaIntakeTest, ShortLinesAreRemovedWithoutHoldingUpTheRest) {
    hooks.logging = true;
    intake.feed("\r\n\n$\r\nab\r\n$GPG\r\n\r\n" + kGga + "\r\n$GPGG\r\n");
    const std::vector<std::string> expected = {
        "log " + kGga,
        "log $GPGG", // five characters are enough to be checked
        "log Checksummenfehler!",
        "redraw line=7 GGA " + kAfterGga,
    };
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(nav.altitudeM, 512.3);
    EXPECT_EQ(intake.linesSeen(), 8);
}

TEST_F(NmeaIntakeTest, LineNumbersCountEveryLf) {
    intake.feed("\n\r\nnoise\n" + kGga + "\r\n");
    intake.feed(kGsa + "\r\n\n\n" + kRmc);
    EXPECT_EQ(hooks.withPrefix("redraw"),
              std::vector<std::string>{"redraw line=4 GGA " + kAfterGga});
    intake.feed("\r\n");
    EXPECT_EQ(hooks.withPrefix("redraw").back(), "redraw line=8 RMC " + kAfterGgaRmc);
    EXPECT_EQ(intake.linesSeen(), 8);
}

// A line is handled only when its LF arrives. The first 30 bytes wait, and the CR alone still
// waits. The next 40 bytes complete the GGA with its LF and leave 39 RMC bytes buffered.
TEST_F(NmeaIntakeTest, PartialLineWaitsForItsEnd) {
    const std::string stream = kGga + "\r\n" + kRmc + "\r\n";
    intake.feed(stream.substr(0, 30));
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(intake.buffered(), 30u);
    intake.feed(stream.substr(30, kGga.size() - 30 + 1)); // up to the CR
    EXPECT_TRUE(events().empty());
    intake.feed(stream.substr(kGga.size() + 1, 40)); // LF and part of the RMC
    EXPECT_EQ(hooks.withPrefix("redraw"),
              std::vector<std::string>{"redraw line=1 GGA " + kAfterGga});
    EXPECT_EQ(intake.buffered(), 39u);
    intake.feed(stream.substr(kGga.size() + 41));
    EXPECT_EQ(hooks.withPrefix("redraw").back(), "redraw line=2 RMC " + kAfterGgaRmc);
}

TEST_F(NmeaIntakeTest, ClearForgetsThePartialLine) {
    hooks.logging = true;
    intake.feed(kGga.substr(0, 20));
    intake.clear();
    EXPECT_EQ(intake.buffered(), 0u);
    intake.feed(kGga.substr(20) + "\r\n" + kGga + "\r\n");
    const std::vector<std::string> expected = {"log " + kGga.substr(20), "log Checksummenfehler!",
                                               "log " + kGga, "redraw line=2 GGA " + kAfterGga};
    EXPECT_EQ(events(), expected);
}

// 4096 X's plus the 61 new bytes pass the limit, so the kept 82 are 22 X's and the first 60 GGA
// bytes, and the completed line fails its check.
TEST_F(NmeaIntakeTest, BufferWithoutLineEndIsBounded) {
    // Up to 4096 waiting characters are kept whole.
    intake.feed(std::string(4096, 'X'));
    EXPECT_EQ(intake.buffered(), 4096u);
    // Beyond that only the last 82 stay: enough for a sentence that began right before.
    // (Appended, not "X" + ...: GCC 12 at -O3 reports a false -Werror=restrict for that.)
    intake.feed(std::string("X").append(kGga, 0, 60));
    EXPECT_EQ(intake.buffered(), 82u);
    hooks.logging = true;
    intake.feed(kGga.substr(60) + "\r\n");
    const std::string kept = std::string(82 - 60, 'X') + kGga;
    const std::vector<std::string> expected = {"log " + kept, "log Checksummenfehler!"};
    EXPECT_EQ(events(), expected);

    // Long lines that do end are handled (and rejected); after a cut run, the line that
    // held its tail is rejected and the next one decodes.
    hooks.events.clear();
    hooks.logging = false;
    intake.feed(std::string(10000, '\xFF') + "\r\n" + std::string(5000, 'Y') + "\r\n" +
                std::string(5000, '\0') + kGga.substr(0, 50));
    EXPECT_EQ(intake.buffered(), 82u);
    intake.feed(kGga.substr(50) + "\r\n" + kGga + "\r\n");
    EXPECT_EQ(hooks.events, std::vector<std::string>{"redraw line=5 GGA " + kAfterGga});
}

// A NUL stays in the line like any other byte, so the NUL-prefixed GGA is logged whole and
// rejected. The 10 GGA bytes and the trailing NUL stay buffered as 11 bytes.
TEST_F(NmeaIntakeTest, NulBytesAreOrdinaryBadCharacters) {
    hooks.logging = true;
    const std::string withNul = std::string(1, '\0') + kGga;
    intake.feed(withNul + "\r\n" + kGga.substr(0, 10) + std::string(1, '\0'));
    const std::vector<std::string> expected = {"log " + withNul, "log Checksummenfehler!"};
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(intake.buffered(), 11u);
}

// A stream with every kind of line: fixes, rejections, unknown and short lines, both line ends.
std::string mixedStream() {
    // The explicit length 10 keeps the leading NUL; construction from a C string alone would stop
    // at it.
    return std::string("\0garbage\r\n", 10) + kGga + "\r\n" + kRmc + "\r\n" + kGsa + "\n" +
           kBadRmc + "\r\n" + "ab\r\n" +
           withChecksum("$GNGGA,120001,4730.2600,N,01105.8400,E,1,07,1.2,-3.5,M,,M,,") + "\n" +
           withChecksum("$GNRMC,120001,A,,,,,54.0,271.5,010106,,") + "\r\n\r\n" +
           withChecksum("$GPRMC,120002,V,,,,,,,010106,,") + "\r\n" + kGga + "\r\r\n" + kRmc +
           "\r\n" + kRmc.substr(0, 25);
}

// Everything the hooks saw except the redraws, whose number depends on the block boundaries
// (one per block at most), plus the final state.
std::vector<std::string> outcome(const std::vector<std::string>& blocks) {
    // Each call builds fresh objects, so every split of the stream starts from the same empty
    // state.
    NavState nav;
    OdometerCounters counters;
    RecordingHooks hooks{counters};
    hooks.logging = true;
    NmeaIntake intake(nav, hooks);
    for (const std::string& block : blocks) {
        intake.feed(block);
    }
    std::vector<std::string> result;
    for (const std::string& event : hooks.events) {
        if (!event.starts_with("redraw")) {
            result.push_back(event);
        }
    }
    // The final entry folds nav, the trip, the line count and the buffered bytes into one string,
    // so the trailing partial RMC must be buffered the same way however the stream was split.
    result.push_back("final " + test::describe(nav) + " trip=" + test::number(counters.tripKm) +
                     " lines=" + std::to_string(intake.linesSeen()) +
                     " buffered=" + std::to_string(intake.buffered()));
    return result;
}

// Cutting the stream in two at every offset from 0 to its length, or feeding it byte by byte, must
// give the same 22 non-redraw events and final state as one block. So line handling must never
// depend on where a block ends.
TEST(NmeaIntakeChunking, SplittingTheStreamAnywhereChangesNothing) {
    const std::string stream = mixedStream();
    const std::vector<std::string> whole = outcome({stream});
    ASSERT_EQ(whole.size(), 22u) << ::testing::PrintToString(whole);
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        ASSERT_EQ(outcome({stream.substr(0, cut), stream.substr(cut)}), whole) << "cut at " << cut;
    }
    std::vector<std::string> bytes;
    for (const char c : stream) {
        bytes.emplace_back(1, c);
    }
    EXPECT_EQ(outcome(bytes), whole);
}

// A hook that runs a nested event loop may see the next block delivered meanwhile.
class FeedingHooks : public RecordingHooks {
public:
    // This is set after the intake exists, because the intake needs the hooks to be built first.
    NmeaIntake* intake = nullptr;
    std::string nested;

    // On the first logged line, the pending block is fed into the intake from inside the intake's
    // own feed. nested is cleared after the move because a moved-from string is not guaranteed
    // empty, and the clear stops the inner feed's logLine calls from feeding the block again.
    void logLine(std::string_view line) override {
        RecordingHooks::logLine(line);
        if (!nested.empty()) {
            const std::string block = std::move(nested);
            nested.clear();
            intake->feed(block);
        }
    }
};

// The outer block's first RMC triggers the nested block, a 3000-byte Z line and an RMC. The result
// is three odometer events (two outer RMCs and one nested), one rejection for the Z line, five
// lines in all, nothing left buffered and the key built from the GGA.
TEST(NmeaIntakeReentry, BlockFedFromInsideAHookIsHandledOnce) {
    NavState nav;
    FeedingHooks hooks;
    hooks.logging = true;
    NmeaIntake intake(nav, hooks);
    hooks.intake = &intake;
    // Large enough to move the receive buffer while the outer call still checks its line.
    hooks.nested = std::string(3000, 'Z') + "\r\n" + kRmc + "\r\n";
    intake.feed(kRmc + "\r\n" + kGga + "\r\n" + kRmc + "\r\n");
    EXPECT_EQ(hooks.withPrefix("odometer").size(), 3u);
    EXPECT_EQ(hooks.withPrefix("log Checksummenfehler!").size(), 1u);
    EXPECT_EQ(intake.linesSeen(), 5);
    EXPECT_EQ(intake.buffered(), 0u);
    EXPECT_EQ(nav.positionKey, "475025-110917");
}

} // namespace
} // namespace rovan
