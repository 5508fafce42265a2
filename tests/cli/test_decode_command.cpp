/*
 * Tests the decoder's command mode, mostly in process through runDecodeFile with temporary files
 * as standard output and error, and partly by running the built program through the shell. Input
 * files go into a per-process temporary folder that is removed again. Each output line is one JSON
 * object, and field pulls single values out of it by text search. The checks cover the exact
 * objects, how block size affects only the redraws, rejection of bad input, the closing summary,
 * the clock's zone and date handling, stored places and the day/night palette.
 */
#include "cli/decode_command.h"
#include "nmea_test_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The demo drive in the source tree; the counts below (960 seconds, 20 lines without a fix) depend
// on its content.
const std::string kDemoDrive = std::string(ROVAN_SOURCE_DIR) + "/data/demo-drive.nmea";

// What one decode run leaves behind: the status, standard output split into lines, and the whole
// of standard error.
struct DecodeResult {
    int status = -1;
    std::vector<std::string> lines; // JSON objects, one per redraw
    std::string err;
};

// Rewinds first because the file has just been written and its position is at the end, then reads
// in 4096-byte chunks until fread returns 0.
std::string readAll(std::FILE* f) {
    std::rewind(f);
    std::string s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    return s;
}

// Sets only the options a decode needs and leaves the rest at their defaults. Both streams are
// temporary files that are read back after the run and then closed, so the test's own streams stay
// clean.
DecodeResult decode(const std::string& path, long blockSize = 140, std::string dataDir = {}) {
    rovan::Options o;
    o.decode = true;
    o.input = path;
    o.blockSize = blockSize;
    o.dataDir = std::move(dataDir);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    DecodeResult r;
    r.status = rovan::runDecodeFile(o, out, err);
    // getline drops each newline, so every element holds one object; a last object without a final
    // newline is still kept.
    std::istringstream lines(readAll(out));
    for (std::string l; std::getline(lines, l);)
        r.lines.push_back(l);
    r.err = readAll(err);
    std::fclose(out);
    std::fclose(err);
    return r;
}

// A folder under the system temporary folder, made unique by the process id and a counter shared
// by all instances. It is removed together with its content on destruction.
class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("rovan-cli-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    // Writes in binary mode so that CR LF and non-ASCII bytes reach the file unchanged, and
    // returns the full path.
    std::string write(const std::string& name, const std::string& content) const {
        std::ofstream(path_ / name, std::ios::binary) << content;
        return (path_ / name).string();
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    static inline int counter_ = 0;
};

// Returns a key's value as raw JSON text, quotes included; a missing key gives an empty string.
// For an array, the search for the end starts at the closing bracket, so lat yields [47,30,15]
// whole. A string value containing a comma would be cut there, which is why the place test below
// cuts its value out itself.
std::string field(const std::string& json, const std::string& key) {
    auto at = json.find("\"" + key + "\":");
    if (at == std::string::npos)
        return {};
    // Skips the opening quote, the key, the closing quote and the colon, that is the key's length
    // plus 3. For "line" that is 7 characters past the match.
    at += key.size() + 3;
    auto end = json.find_first_of(",}", json[at] == '[' ? json.find(']', at) : at);
    return json.substr(at, end - at);
}

} // namespace

TEST(DecodeCommand, PrintsOneExactObjectPerRedraw) {
    TempDir dir;
    std::string path = dir.write(
        "two.nmea", "$GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,*4A\r\n"
                    "$GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*19\r\n");
    // With a block size of 1, each line is its own block, so each accepted line is followed by a
    // redraw.
    auto r = decode(path, 1);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 2u);
    // The GGA comes before any RMC, so speed, course, key, trip, date and place are still empty or
    // zero. Example: 4730.2500 N is 47° 30.25', giving 30' 15", and 01105.8333 E is 11° 5.8333',
    // giving 5' 50".
    EXPECT_EQ(r.lines[0], R"({"line":1,"type":"GGA","utc":"12:00:00","lat":[47,30,15],)"
                          R"("lon":[11,5,50],"alt":512.3,"speed":0,"course":0,"key":"",)"
                          R"("trip":0,"total":0,"place":null,"date":null,"palette":"day",)"
                          R"("clock":"13:00:00"})");
    // Example: 10.0 knots × 1.852 = 18.52 km/h, shown as 18.5. Trip and total, 0.005144, equal
    // 18.52 / 3600, that speed held for one second.
    EXPECT_EQ(r.lines[1],
              R"({"line":2,"type":"RMC","utc":"12:00:00","lat":[47,30,15],)"
              R"("lon":[11,5,50],"alt":512.3,"speed":18.5,"course":90,)"
              R"("key":"475025-110917","trip":0.005144,"total":0.005144,"place":null,)"
              R"("date":"2006-01-01","palette":"day","clock":"13:00:00"})");
    // In one block the last fix line names the one redraw.
    auto whole = decode(path, 4096);
    ASSERT_EQ(whole.lines.size(), 1u);
    EXPECT_EQ(whole.lines[0], r.lines[1]);
}

TEST(DecodeCommand, BlockSizeChangesOnlyHowOftenTheFaceIsRedrawn) {
    auto single = decode(kDemoDrive, 1);
    ASSERT_EQ(single.status, 0);
    // The drive has one GGA and one RMC per second for 960 seconds, all accepted; the 10
    // seconds in the tunnel carry no fix and are not shown.
    ASSERT_EQ(single.lines.size(), 1900u);
    // Indexes the line-by-line objects by line number, so each object from a larger block can be
    // looked up by the line it was drawn after.
    std::map<std::string, std::string> byLine;
    for (const auto& l : single.lines)
        byLine[field(l, "line")] = l;

    // The sizes range from 7 bytes, shorter than any sentence, up to 1 MiB.
    for (long size : {7L, 140L, 4096L, 1L << 20}) {
        SCOPED_TRACE(size);
        auto r = decode(kDemoDrive, size);
        ASSERT_EQ(r.status, 0);
        ASSERT_FALSE(r.lines.empty());
        // Every redraw shows exactly what the line-by-line run showed after that line.
        for (const auto& l : r.lines)
            EXPECT_EQ(l, byLine[field(l, "line")]);
        // Whatever the size, the last redraw shows the state after the last accepted line.
        EXPECT_EQ(r.lines.back(), single.lines.back());
    }
    // The odometer counted the whole drive.
    EXPECT_GT(std::stod(field(single.lines.back(), "total")), 20.0);
}

TEST(DecodeCommand, BadInputIsRejectedWithoutOutputOrCrash) {
    TempDir dir;
    // The fixed seed keeps the 1 MiB of random bytes the same on every run.
    std::mt19937 rng(7);
    std::string binary(1 << 20, '\0');
    for (auto& c : binary)
        c = static_cast<char>(rng());
    struct Row {
        const char* name;
        std::string content;
        int status;
        std::string err; // the one line on standard error
    };
    const std::string nothing = "rovan: no GGA or RMC sentence accepted in ";
    // Empty input and one 3 MiB line without an end both count 0 lines read and end with status 1.
    // In the lower-case row, both RMCs are accepted and nothing is rejected; the GSA line is read
    // but counted as neither type. A void RMC is accepted and counted as without a fix, and it
    // gives no redraw, yet the status is 0.
    const Row rows[] = {
        {"empty", "", 1, nothing + "0 lines read (0 rejected by the character/checksum check)"},
        {"binary", binary, 1, nothing},
        {"endless-line", std::string(3 << 20, 'A'), 1,
         nothing + "0 lines read (0 rejected by the character/checksum check)"},
        {"lower-case-checksum",
         "$GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*19"
         "\r\n$GPRMC,1,A,2,N,3,E,4,5,6,,*2a\r\n$GPGSA,A,3,,,,*30\r\n",
         0,
         "rovan: 3 lines read, 0 rejected by the character/checksum check, 0 GGA and 2 RMC "
         "accepted (0 without a fix), 1 redraws"},
        {"no-fix-yet",
         "$GPRMC,120001,V,,,,,,,010106,,*35\r\n", 0,
         "rovan: 1 lines read, 0 rejected by the character/checksum check, 0 GGA and 1 RMC "
         "accepted (1 without a fix), 0 redraws"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto r = decode(dir.write(row.name, row.content));
        EXPECT_EQ(r.status, row.status);
        // rfind at 0 makes each expected text a prefix. The binary row fixes only the start,
        // because its counts depend on the random bytes.
        EXPECT_EQ(r.err.rfind(row.err, 0), 0u) << r.err;
        // The first newline must be the last character: exactly one line, ending in a newline.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
    // Rejected input prints no object at all.
    EXPECT_TRUE(decode(dir.write("e", "")).lines.empty());
    EXPECT_TRUE(decode(dir.write("b", binary)).lines.empty());
}

TEST(DecodeCommand, EndsWithASummaryUnlessQuiet) {
    const auto r = decode(kDemoDrive);
    ASSERT_EQ(r.status, 0);
    long lines = 0, rejected = -1, gga = 0, rmc = 0, withoutFix = 0, redraws = 0;
    // 6 means sscanf matched every number, so the summary has exactly this wording.
    ASSERT_EQ(std::sscanf(r.err.c_str(),
                          "rovan: %ld lines read, %ld rejected by the character/checksum check, "
                          "%ld GGA and %ld RMC accepted (%ld without a fix), %ld redraws\n",
                          &lines, &rejected, &gga, &rmc, &withoutFix, &redraws),
              6)
        << r.err;
    // The tunnel's 10 seconds, each with one GGA and one RMC, make the 20 lines without a fix.
    EXPECT_EQ(withoutFix, 20) << "10 s in the tunnel";
    // Each redraw prints one object, so the redraw count equals the number of output lines.
    EXPECT_EQ(redraws, static_cast<long>(r.lines.size()));
    EXPECT_EQ(rejected, 0);
    EXPECT_GT(gga, 0);
    EXPECT_GT(rmc, 0);
    // Other sentence types are read but counted as neither GGA nor RMC, so lines read may exceed
    // their sum.
    EXPECT_GE(lines, gga + rmc);

    // quiet is the only change from a plain run; standard error must then stay completely empty.
    rovan::Options quiet;
    quiet.decode = true;
    quiet.quiet = true;
    quiet.input = kDemoDrive;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(rovan::runDecodeFile(quiet, out, err), 0);
    EXPECT_EQ(readAll(err), "");
    std::fclose(out);
    std::fclose(err);
}

TEST(DecodeCommand, UnreadableInputIsAClearErrorWithStatusTwo) {
    TempDir dir;
    const std::string missing = (dir.path() / "no-such.nmea").string();
    // A missing file and, below, a folder both end with status 2, and the message carries the path
    // and the system's error text.
    auto r = decode(missing);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(missing), std::string::npos);
    EXPECT_NE(r.err.find("No such file"), std::string::npos);

    auto d = decode(dir.path().string());
    EXPECT_EQ(d.status, 2);
    EXPECT_NE(d.err.find("Is a directory"), std::string::npos);
}

TEST(DecodeCommand, ProgramReadsStandardInputAndAnswersHelpAndVersion) {
    TempDir dir;
    const std::string out = (dir.path() / "out").string();
    const std::string bin = ROVAN_BINARY;
    // "-" as the input reads standard input, which the shell feeds from the demo drive. More than
    // 100 objects is only a loose bound.
    ASSERT_EQ(std::system((bin + " --decode - < " + kDemoDrive + " > " + out).c_str()), 0);
    std::ifstream in(out);
    long count = 0;
    for (std::string l; std::getline(in, l);)
        ++count;
    EXPECT_GT(count, 100);

    ASSERT_EQ(std::system((bin + " --version > " + out).c_str()), 0);
    std::string version;
    std::getline(std::ifstream(out), version);
    EXPECT_EQ(version.rfind("rovan ", 0), 0u);
    EXPECT_EQ(std::system((bin + " --help > /dev/null").c_str()), 0);
    // An unknown option must end with a non-zero status; its message is thrown away.
    EXPECT_NE(std::system((bin + " --no-such-option 2> /dev/null").c_str()), 0);
}

TEST(DecodeCommand, ProgramShowsTheClockInTheHostsZoneAtTheFixsDate) {
    TempDir dir;
    // One fix on 15 July 2025 at 12:00:00 UTC.
    const std::string path = dir.write(
        "july.nmea", "$GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,*4A\r\n"
                     "$GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,150725,,*1B\r\n");
    const struct {
        const char* zone;
        const char* clock; // of the RMC's object
    } cases[] = {
        {"Europe/Berlin", "14:00:00"},
        {"America/New_York", "08:00:00"},
        {"Australia/Sydney", "22:00:00"},
        {"UTC", "14:00:00"}, // central European summer time
    };
    const std::string out = (dir.path() / "out").string();
    for (const auto& c : cases) {
        // TZ is set for the child process alone. With a block size of 1, the second object is the
        // RMC's, the first one with the date. 12:00 UTC in summer gives +2 in Berlin, -4 in New
        // York and +10 in Sydney, where it is winter. For UTC the European rule gives +2.
        const std::string command = std::string("TZ=") + c.zone + " " + ROVAN_BINARY +
                                    " --decode " + path + " --block-size 1 > " + out;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(out);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        ASSERT_EQ(lines.size(), 2u) << c.zone;
        EXPECT_EQ(field(lines[1], "clock"), std::string("\"") + c.clock + "\"") << c.zone;
    }
}

// A car PC whose clock stands in January 2019 (faketime) still shows summer time by the
// fix's own date, and switches at the exact minute: Europe/Berlin on both sides of both
// 2025 switches, and a zone name the host does not know, which keeps the European rule.
TEST(DecodeCommand, ClockHandsFollowTheFixsDateWhenTheSystemClockIsYearsWrong) {
    // command -v returns non-zero when faketime is not on the path.
    if (std::system("command -v faketime > /dev/null") != 0)
        GTEST_SKIP() << "faketime is not installed (scripts/install-deps.sh installs it)";
    TempDir dir;
    std::string drive;
    // Each pair is a GGA time (hhmmss) and an RMC date (ddmmyy): one minute before and exactly at
    // the spring switch, then the same for autumn.
    const char* fixes[][2] = {{"005900", "300325"}, {"010000", "300325"},
                              {"005900", "261025"}, {"010000", "261025"}};
    for (const auto& fix : fixes) {
        // The hands take the time of the GGA, the date of the RMC.
        drive += rovan::test::withChecksum(std::string("$GPGGA,") + fix[0] +
                                           ",5231.2000,N,01324.3000,E,1,08,1.0,34.0,M,39.0,M,,") +
                 "\r\n";
        drive += rovan::test::withChecksum(std::string("$GPRMC,") + fix[0] +
                                           ",A,5231.2000,N,01324.3000,E,10.0,90.0," + fix[1] +
                                           ",,,A") +
                 "\r\n";
    }
    const std::string path = dir.write("switches.nmea", drive);
    const std::string out = (dir.path() / "out").string();
    // Each zone runs with the host clock faked to a winter day years earlier. Expected: 00:59 UTC
    // is winter time (+1), giving 01:59; 01:00 is summer time (+2), giving 03:00; in autumn 00:59
    // is +2, giving 02:59, and 01:00 is +1, giving 02:00.
    for (const char* zone : {"Europe/Berlin", "Mars/Olympus_Mons"}) {
        // The address sanitizer must come first among the libraries; faketime's is preloaded.
        const std::string command =
            std::string("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 TZ=") + zone +
            " faketime '2019-01-10 08:00:00' " + ROVAN_BINARY + " --decode " + path +
            " --block-size 1 --quiet > " + out;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(out);
        std::vector<std::string> clocks; // of the RMCs' objects
        for (std::string l; std::getline(in, l);) {
            // Only the RMCs' objects are collected, one per fix, four in all.
            if (field(l, "type") == "\"RMC\"")
                clocks.push_back(field(l, "clock"));
        }
        const std::vector<std::string> expected = {"\"01:59:00\"", "\"03:00:00\"",
                                                   "\"02:59:00\"", "\"02:00:00\""};
        EXPECT_EQ(clocks, expected) << zone;
    }
}

TEST(DecodeCommand, NamesTheStoredPlaceTheLastRmcRecognised) {
    TempDir dir;
    // The places file as stored: Windows-1252, CR LF, and a line without "###".
    dir.write("orte.rvn", "475025-110917=B\xe4"
                          "ckerei \"Zur Post\"###90\r\n"
                          "999999-99999=Nirgends\r\n");
    const std::string gga =
        "$GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,*4A\r\n";
    const std::string rmc =
        "$GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*19\r\n";
    const std::string elsewhere =
        "$GPGGA,120001,4830.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,*44\r\n";
    std::string path = dir.write("drive.nmea", gga + rmc + gga + elsewhere + rmc);
    // The data folder is the temporary folder, so the places file written here is the one read.
    auto r = decode(path, 1, dir.path().string());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 5u);
    // The umlaut comes out as UTF-8, the quotes escaped.
    const std::string bakery = R"("B)" "\xc3\xa4" R"(ckerei \"Zur Post\"")";
    const std::vector<std::string> expected = {
        "null", // GGA before any RMC
        bakery, // the RMC on the stored spot
        bakery, // GGAs still show what the last RMC found
        bakery,
        "null", // the next RMC is elsewhere
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& l = r.lines[i];
        // The value is cut out between "place": (8 characters) and ,"date": instead of using
        // field, so a name with commas or escaped quotes still comes out whole.
        auto at = l.find("\"place\":");
        auto end = l.find(",\"date\":");
        ASSERT_NE(at, std::string::npos) << l;
        ASSERT_NE(end, std::string::npos) << l;
        EXPECT_EQ(l.substr(at + 8, end - at - 8), expected[i]) << "object " << i;
    }
}

// The day of two drives: the first fix of the morning (03:50, night) turns the palette to
// night, dawn back to day once the sun is 0.5 degrees above civil dawn (a few minutes
// later), and dusk to night within a minute of civil dusk; nothing else switches.
TEST(DecodeCommand, DawnAndDuskTurnThePaletteOnceEach) {
    // Civil dawn and dusk at Berlin on 2025-09-22 (tests/data/sun/civil-twilight.csv).
    const long dawnS = 4 * 3600 + 18 * 60 + 22;
    // Dawn is 4*3600 + 18*60 + 22 = 15502 s into the UTC day, and dusk is 17*3600 + 38*60 + 32 =
    // 63512 s.
    const long duskS = 17 * 3600 + 38 * 60 + 32;
    auto r = decode(std::string(ROVAN_TEST_DATA) + "/sun/berlin-dawn-dusk.nmea", 1);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.lines.empty());
    std::vector<long> switches; // seconds of the day of each change of palette
    // before starts at day, so a first object already at night counts as the first switch.
    std::string before = "\"day\"";
    EXPECT_EQ(field(r.lines[0], "date"), "null"); // the first GGA, before any RMC
    for (const std::string& l : r.lines) {
        // Comparing addresses skips only the first object, the GGA that arrives before any date.
        if (&l != &r.lines[0]) {
            EXPECT_EQ(field(l, "date"), "\"2025-09-22\"") << l;
        }
        const std::string palette = field(l, "palette");
        ASSERT_TRUE(palette == "\"day\"" || palette == "\"night\"") << l;
        if (palette != before) {
            const std::string utc = field(l, "utc");
            // utc is the quoted "hh:mm:ss", so hours, minutes and seconds sit at characters 1, 4
            // and 7. For "03:50:00" that gives 3*3600 + 50*60 = 13800.
            switches.push_back(std::stol(utc.substr(1, 2)) * 3600 +
                               std::stol(utc.substr(4, 2)) * 60 + std::stol(utc.substr(7, 2)));
        }
        before = palette;
    }
    // Exactly three changes: night at the first dated fix, day within five minutes after dawn, and
    // night within a minute after dusk. The drive ends at night.
    ASSERT_EQ(switches.size(), 3u);
    EXPECT_EQ(switches[0], 3 * 3600 + 50 * 60) << "the first fix with a date decides";
    EXPECT_GE(switches[1], dawnS);
    EXPECT_LE(switches[1], dawnS + 5 * 60) << "day again at -5.5 degrees";
    EXPECT_GE(switches[2], duskS);
    EXPECT_LE(switches[2], duskS + 60);
    EXPECT_EQ(before, "\"night\"");
}
