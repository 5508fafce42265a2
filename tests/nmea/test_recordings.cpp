// Real receiver recordings (tests/data/nmea, origins in its README): every file decodes,
// hand-checked sentences give exactly the values worked out from their text, two small
// streams replay against checked-in expected hook calls, receivers that hand over a second at
// once redraw every second, and the odometer follows the track at any fix rate.
#include "nmea/fix_time.h"
#include "nmea/gga_decoder.h"
#include "nmea/nmea_field.h"
#include "nmea/nmea_intake.h"
#include "nmea/rmc_decoder.h"
#include "nmea/sentence_check.h"
#include "nmea/sentence_type.h"
#include "nmea/speed_units.h"
#include "nmea_test_support.h"
#include "link/replay_bursts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace rovan {
namespace {

using test::RecordingHooks;

const std::filesystem::path kDataDir = std::filesystem::path(ROVAN_TEST_DATA) / "nmea";

// The serial link hands over blocks of about this size.
constexpr std::size_t kBlockSize = 140;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::filesystem::path> recordings() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kDataDir)) {
        if (entry.path().extension() == ".nmea") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The text up to and including the LF of the 1-based line `lineNumber`.
std::string upToLine(const std::string& text, long lineNumber) {
    std::size_t end = 0;
    for (long line = 0; line < lineNumber; ++line) {
        end = text.find('\n', end) + 1;
    }
    return text.substr(0, end);
}

struct Replay {
    NavState nav;
    OdometerCounters counters;
    RecordingHooks hooks{counters};
    long linesSeen = 0;
};

void replay(Replay& run, const std::string& text, std::size_t blockSize) {
    NmeaIntake intake(run.nav, run.hooks);
    for (std::size_t at = 0; at < text.size(); at += blockSize) {
        intake.feed(std::string_view(text).substr(at, blockSize));
    }
    run.linesSeen = intake.linesSeen();
}

std::vector<std::string> withoutRedraws(const std::vector<std::string>& events) {
    std::vector<std::string> kept;
    std::copy_if(events.begin(), events.end(), std::back_inserter(kept),
                 [](const std::string& event) { return !event.starts_with("redraw"); });
    return kept;
}

TEST(Recordings, EveryFileDecodesTheSameInBlocksAsWhole) {
    const auto files = recordings();
    ASSERT_GE(files.size(), 25u) << kDataDir;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = readFile(file);
        Replay inBlocks;
        inBlocks.hooks.logging = true;
        replay(inBlocks, text, kBlockSize);
        Replay whole;
        whole.hooks.logging = true;
        replay(whole, text, text.size());

        EXPECT_EQ(inBlocks.linesSeen, std::count(text.begin(), text.end(), '\n'));
        EXPECT_EQ(withoutRedraws(inBlocks.hooks.events), withoutRedraws(whole.hooks.events));
        EXPECT_EQ(inBlocks.nav, whole.nav);
        EXPECT_EQ(inBlocks.counters.totalKm, whole.counters.totalKm);
    }
}

TEST(Recordings, FixesFromEveryReceiverThatHasOne) {
    // Every talker counts: the Humminbird sends its fixes from its "IN" (integrated
    // navigation) talker, the Telit PLS83-W ends its lines in CR CR LF. Two receivers never
    // get a fix: nothing of theirs may reach the face.
    for (const auto& file : recordings()) {
        SCOPED_TRACE(file.filename().string());
        Replay run;
        replay(run, readFile(file), kBlockSize);
        const bool fixes =
            !run.hooks.withPrefix("rmc").empty() || !run.hooks.withPrefix("redraw").empty();
        const bool neverAFix = file.filename() == "skytraq.nmea" || file.filename() == "tn200.nmea";
        EXPECT_EQ(fixes, !neverAFix);
    }
}

TEST(Recordings, HandCheckedSentences) {
    struct Case {
        const char* file;
        long line; // the state right after this line
        const char* expected;
        const char* sentence; // what that line holds, for the reader
    };
    const Case cases[] = {
        {"beidou-bd.nmea", 61,
         "utc=7:41:56 lat=31/14/54 lon=121/35/15 alt=190.7 speed=0.5 course=4.94 "
         "key=312423-1215858",
         "$GNGGA,074156.799,3114.8950,N,12135.2442,E,1,07,1.1,190.7,... then "
         "$GNRMC,...,0.26,4.94,... (0.8950 min = 53.7 s, 0.2442 min = 14.65 s)"},
        {"bundg_zeus_9.nmea", 15,
         "utc=9:47:36 lat=52/51/1 lon=5/18/49 alt=-4 speed=0 course=0 key=",
         "$GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,*4B"},
        {"ublox-lea-5h.nmea", 10,
         "utc=8:37:23 lat=51/55/33 lon=4/34/40 alt=-4 speed=0.4 course=0 key=0-0",
         "$GPRMC,...,0.211,,... (empty course) then "
         "$GPGGA,083723.00,5155.55442,N,00434.65873,E,1,06,2.51,-4.0,M,..."},
        {"magellan-ec10.nmea", 20, "utc=0:0:0 lat=0/0/0 lon=0/0/0 alt=0 speed=0 course=0 key=0-0",
         "$GPRMC,205208.00,A,4405.556,N,12118.398,W,000.0,000.0,090605,0.0,E*47"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " line " + std::to_string(c.line) + ": " + c.sentence);
        Replay run;
        replay(run, upToLine(readFile(kDataDir / c.file), c.line), kBlockSize);
        EXPECT_EQ(test::describe(run.nav), c.expected);
    }
}

TEST(Recordings, LinesTheCheckRejects) {
    struct Case {
        const char* file;
        long line;
        const char* why;
    };
    const Case cases[] = {
        {"beidou-bd.nmea", 67, "a space before the $ (the checksum then covers the $)"},
        {"garmin-geko201.nmea", 0, "ends in * without checksum digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.why);
        const std::string text = readFile(kDataDir / c.file);
        long line = c.line;
        if (line == 0) {
            // Find the line that ends in "*".
            std::istringstream lines(text);
            std::string current;
            for (long number = 1; std::getline(lines, current); ++number) {
                if (!current.empty() && current.back() == '\r') {
                    current.pop_back();
                }
                if (!current.empty() && current.back() == '*') {
                    line = number;
                    break;
                }
            }
            ASSERT_NE(line, 0);
        }
        const std::string before = upToLine(text, line - 1);
        const std::string through = upToLine(text, line);
        std::string cut = through.substr(before.size());
        cut.erase(cut.find_last_not_of("\r\n") + 1);

        Replay run;
        run.hooks.logging = true;
        replay(run, through, through.size());
        const auto events = withoutRedraws(run.hooks.events);
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[events.size() - 2], "log " + cut);
        EXPECT_EQ(events.back(), "log Checksummenfehler!");
    }
}

// Replays a recording in blocks of the serial link's size and writes one line per hook call.
std::string hookCalls(const std::string& recording) {
    Replay run;
    replay(run, readFile(kDataDir / recording), kBlockSize);
    std::string calls;
    for (const std::string& event : run.hooks.events) {
        calls += event + "\n";
    }
    return calls;
}

// Lines starting with "#" describe the stream and are not compared.
std::string withoutComments(const std::string& text) {
    std::istringstream in(text);
    std::string result;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("#")) {
            result += line + "\n";
        }
    }
    return result;
}

TEST(Recordings, CapturedStreamsGiveTheCheckedInHookCalls) {
    // Set ROVAN_REGENERATE_EXPECTED=1 to rewrite the .expected files, then review the diff.
    const bool regenerate = std::getenv("ROVAN_REGENERATE_EXPECTED") != nullptr;
    for (const char* name : {"ch-4711", "foretrex-201"}) {
        SCOPED_TRACE(name);
        const auto expectedPath = kDataDir / (std::string(name) + ".expected");
        const std::string actual = hookCalls(std::string(name) + ".nmea");
        std::string expected = readFile(expectedPath);
        if (regenerate) {
            std::string header;
            std::istringstream in(expected);
            for (std::string line; std::getline(in, line) && line.starts_with("#");) {
                header += line + "\n";
            }
            std::ofstream(expectedPath, std::ios::binary) << header << actual;
            expected = header + actual;
        }
        EXPECT_EQ(withoutComments(expected), actual);
    }
}

// An accepted GGA or RMC that carries a fix.
bool isFixSentence(std::string_view line) {
    if (!isAcceptedSentence(line))
        return false;
    switch (sentenceType(line)) {
    case SentenceType::Gga:
        return ggaHasFix(readGga(line));
    case SentenceType::Rmc:
        return readRmc(line).active;
    case SentenceType::Other:
        break;
    }
    return false;
}

// Each accepted line of a recording, without its line end.
std::vector<std::string> acceptedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line.erase(line.find_last_not_of('\r') + 1);
        if (isAcceptedSentence(line))
            lines.push_back(line);
    }
    return lines;
}

TEST(Recordings, OnlyLowerCaseAndChecksumDigitsOfEitherCaseAreNoLongerRefused) {
    // Garmin's $PGRMZ,2282,f,3*21 and $GPRTE,1,1,c,*37 carry lower-case letters; the
    // Magellan EC-10X writes its checksums in lower case (*4a).
    const std::string geko = readFile(kDataDir / "garmin-geko201.nmea");
    Replay run;
    run.hooks.logging = true;
    replay(run, geko, kBlockSize);
    EXPECT_EQ(run.hooks.withPrefix("log Checksummenfehler!").size(), 1u)
        << "only the line that ends in * is refused";
    const std::string magellan = readFile(kDataDir / "magellan-ec10.nmea");
    EXPECT_EQ(acceptedLines(magellan).size(),
              static_cast<std::size_t>(std::count(magellan.begin(), magellan.end(), '\n')));
}

TEST(Recordings, SentencesWithoutAFixNeverReachTheFace) {
    // Receivers at a cold start, in a tunnel or without satellites send RMC "V" and GGA
    // quality 0 with empty or zero fields: no redraw may show them, the lowest altitude is the
    // lowest of the fixes, and every redraw carries the values of a fix.
    for (const auto& file : recordings()) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = readFile(file);
        // The lowest and highest altitude the face's ring takes from its redraws.
        struct RingHooks : RecordingHooks {
            std::optional<double> lowest, highest;
            void redraw(const NavState& nav, long lineNumber, FixSentence kind) override {
                if (nav.altitudeConverted) {
                    lowest = std::min(lowest.value_or(nav.altitudeM), nav.altitudeM);
                    highest = std::max(highest.value_or(nav.altitudeM), nav.altitudeM);
                }
                RecordingHooks::redraw(nav, lineNumber, kind);
            }
        };
        NavState nav;
        RingHooks hooks;
        NmeaIntake intake(nav, hooks);
        for (std::size_t at = 0; at < text.size(); at += kBlockSize)
            intake.feed(std::string_view(text).substr(at, kBlockSize));

        std::optional<double> lowest, highest;
        for (const std::string& line : acceptedLines(text)) {
            if (sentenceType(line) != SentenceType::Gga || !isFixSentence(line))
                continue;
            const auto altitude = readGga(line).altitudeM;
            ASSERT_TRUE(altitude) << line;
            lowest = std::min(lowest.value_or(*altitude), *altitude);
            highest = std::max(highest.value_or(*altitude), *altitude);
        }
        EXPECT_EQ(hooks.lowest, lowest);
        EXPECT_EQ(hooks.highest, highest);
        // Once a GGA fix has set the position, no redraw shows none.
        bool positioned = false;
        for (const std::string& redraw : hooks.withPrefix("redraw")) {
            positioned = positioned || redraw.find(" GGA ") != std::string::npos;
            if (positioned) {
                EXPECT_EQ(redraw.find("lat=0/0/0 lon=0/0/0"), std::string::npos) << redraw;
            }
        }
    }
}

TEST(Recordings, ReceiversThatHandOverASecondAtOnceRedrawEverySecondWithAFix) {
    // Each second's sentences arrive as one block, as from any USB receiver; most of these
    // end their second with GSA or GSV.
    struct Case {
        const char* file;
        long secondsWithAFix;
    };
    const Case cases[] = {
        // Seconds without a fix redraw nothing: SkyTraq never has one, the others only
        // after a cold start (the CH-4711 loses it for its last 7 seconds).
        {"skytraq.nmea", 0},      {"quectel-L70.nmea", 16}, {"garmin-geko201.nmea", 18},
        {"foretrex-201.nmea", 7}, {"ch-4711.nmea", 7},      {"haicom-305N.nmea", 68},
        {"mtk-3301.nmea", 4},     {"bu353s4.nmea", 25},     {"ublox-neo-m9n-nmea.nmea", 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = readFile(kDataDir / c.file);
        NavState nav;
        OdometerCounters counters;
        RecordingHooks hooks{counters};
        NmeaIntake intake(nav, hooks);
        long secondsWithAFix = 0;
        for (const std::string_view burst : splitIntoBursts(text)) {
            intake.feed(burst);
            std::istringstream lines{std::string(burst)};
            bool fix = false;
            for (std::string line; std::getline(lines, line);) {
                line.erase(line.find_last_not_of('\r') + 1);
                fix = fix || isFixSentence(line);
            }
            secondsWithAFix += fix ? 1 : 0;
        }
        EXPECT_EQ(secondsWithAFix, c.secondsWithAFix);
        EXPECT_EQ(static_cast<long>(hooks.withPrefix("redraw").size()), secondsWithAFix);
    }
}

// The positions of the accepted RMC sentences marked valid, in decimal degrees.
std::vector<std::pair<double, double>> validRmcPositions(const std::string& text) {
    std::vector<std::pair<double, double>> positions;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line.erase(line.find_last_not_of('\r') + 1);
        if (!isAcceptedSentence(line) || sentenceType(line) != SentenceType::Rmc)
            continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string piece; std::getline(fields, piece, ',');)
            f.push_back(piece);
        if (f.size() < 7 || f[2] != "A" || f[3].size() < 4 || f[5].size() < 5)
            continue;
        const double lat = std::stod(f[3].substr(0, 2)) + std::stod(f[3].substr(2)) / 60.0;
        const double lon = std::stod(f[5].substr(0, 3)) + std::stod(f[5].substr(3)) / 60.0;
        positions.emplace_back(f[4] == "S" ? -lat : lat, f[6] == "W" ? -lon : lon);
    }
    return positions;
}

// Sum of the great-circle distances (haversine, mean earth radius) between consecutive
// positions, in km.
double trackLengthKm(const std::vector<std::pair<double, double>>& positions) {
    constexpr double kRadians = 3.14159265358979323846 / 180.0;
    double km = 0.0;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        const auto [lat1, lon1] = positions[i - 1];
        const auto [lat2, lon2] = positions[i];
        const double a = std::pow(std::sin((lat2 - lat1) * kRadians / 2), 2) +
                         std::cos(lat1 * kRadians) * std::cos(lat2 * kRadians) *
                             std::pow(std::sin((lon2 - lon1) * kRadians / 2), 2);
        km += 2.0 * 6371.0088 * std::asin(std::sqrt(a));
    }
    return km;
}

TEST(Recordings, OdometerFollowsTheTrackOfAThreeHourDrive) {
    const std::string text = readFile(kDataDir / "genivi-20100403-z205-switzerland.nmea");
    Replay run;
    replay(run, text, kBlockSize);
    const double trackKm = trackLengthKm(validRmcPositions(text));
    ASSERT_GT(trackKm, 200.0);
    EXPECT_NEAR(run.counters.totalKm, trackKm, 0.015 * trackKm);
    std::printf("odometer %.3f km, track %.3f km\n", run.counters.totalKm, trackKm);
}

// The recording as a 2 s receiver in bad reception would send it: only the even seconds, and
// from the 100th second of every 150 a run of 6 to 34 seconds lost. Lines go with the second
// of the last fix time before them.
std::string withGaps(const std::string& text) {
    std::string kept;
    std::istringstream lines(text);
    long second = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::string_view sentence(line);
        const std::size_t at = sentence.find("RMC,");
        if (at != std::string_view::npos && sentence.size() > at + 10) {
            const auto time = readFixTimeMs(sentence.substr(at + 4, 6));
            if (time)
                second = static_cast<long>(*time / 1000);
        }
        const long inWindow = second % 150;
        const long lost = 6 + (second / 150 % 5) * 7;
        const bool dropped = second % 2 == 1 || (inWindow >= 100 && inWindow < 100 + lost);
        if (!dropped)
            kept += line + "\n";
    }
    return kept;
}

TEST(Recordings, OdometerBridgesGapsInTheFixes) {
    struct Case {
        const char* legend;
        std::string text;
    };
    const Case cases[] = {
        {"u-blox LEA-4H: a 67 s gap while moving",
         readFile(kDataDir / "ublox-lea-4h.nmea")},
        {"the Swiss drive from a 2 s receiver losing runs of sentences",
         withGaps(readFile(kDataDir / "genivi-20100403-z205-switzerland.nmea"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        Replay run;
        replay(run, c.text, kBlockSize);
        const double trackKm = trackLengthKm(validRmcPositions(c.text));
        ASSERT_GT(trackKm, 0.5);
        EXPECT_NEAR(run.counters.totalKm, trackKm, 0.015 * trackKm);
        std::printf("odometer %.3f km, track %.3f km\n", run.counters.totalKm, trackKm);
    }
}

TEST(Recordings, TenFixesASecondCountTheirFixTimeOnce) {
    // nmea-rtk.nmea: RMC every 0.1 s (GP and GN talkers in turn) in two runs ten minutes
    // apart; the first RMC counts one second, the gap between the runs the 4.6 m between
    // their fixes.
    const std::string text = readFile(kDataDir / "nmea-rtk.nmea");
    Replay run;
    replay(run, text, kBlockSize);
    double tenthsKm = 0.0; // every RMC's speed over a tenth of a second
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line.erase(line.find_last_not_of('\r') + 1);
        if (isAcceptedSentence(line) && sentenceType(line) == SentenceType::Rmc)
            tenthsKm += std::stod(std::string(GetNmeaField(8, line))) * kMetresPerSecondPerKnot *
                        0.1 / 1000;
    }
    const auto positions = validRmcPositions(text);
    double gapKm = 0.0; // the longest step between two fixes is the one across the gap
    for (std::size_t i = 1; i < positions.size(); ++i)
        gapKm = std::max(gapKm, trackLengthKm({positions[i - 1], positions[i]}));
    ASSERT_GT(gapKm, 0.004);
    EXPECT_NEAR(run.counters.totalKm, tenthsKm + gapKm, 0.0005);
    // One chart sample for each second the runs cover.
    EXPECT_EQ(run.hooks.withPrefix("chart").size(), 14u);
}

} // namespace
} // namespace rovan
