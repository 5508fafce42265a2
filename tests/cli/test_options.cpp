/*
 * Checks parseOptions, which takes the arguments after the program name and returns options plus
 * an error string that is empty when the command line is accepted. Accepted lines are tables of
 * arguments with the fields they must set; rejected lines are checked only for a non-empty error.
 * Further tests cover the free order of the decode file among options, the receiver link options,
 * and help and version taking precedence.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

using rovan::parseOptions;

TEST(Options, AcceptedCommandLines) {
    struct Row {
        std::vector<std::string> args;
        bool decode;
        std::string input, port, replay;
        long blockSize;
        double speed;
    };
    // The first row gives the defaults, block size 140 and speed 1.0. A bare --decode or FILE -
    // reads input "-"; with --port or --replay the input stays empty, and --port alone does not
    // turn decoding on.
    const Row rows[] = {
        {{}, false, "", "", "", 140, 1.0},
        {{"--decode"}, true, "-", "", "", 140, 1.0},
        {{"--decode", "-"}, true, "-", "", "", 140, 1.0},
        {{"--decode", "drive.nmea", "--block-size", "1"}, true, "drive.nmea", "", "", 1, 1.0},
        {{"--decode=drive.nmea", "--block-size=4096"}, true, "drive.nmea", "", "", 4096, 1.0},
        {{"--decode", "--port", "/dev/ttyUSB0"}, true, "", "/dev/ttyUSB0", "", 140, 1.0},
        {{"--decode", "--replay", "a.nmea", "--speed", "8"}, true, "", "", "a.nmea", 140, 8.0},
        {{"--port", "Com5"}, false, "", "Com5", "", 140, 1.0},
    };
    for (const Row& r : rows) {
        std::string line;
        for (const auto& a : r.args)
            line += a + " ";
        SCOPED_TRACE(line);
        auto p = parseOptions(r.args);
        // ASSERT ends the test at the first rejected row, whose fields would mean nothing; the
        // SCOPED_TRACE above names that row.
        ASSERT_EQ(p.error, "");
        EXPECT_EQ(p.options.decode, r.decode);
        EXPECT_EQ(p.options.input, r.input);
        EXPECT_EQ(p.options.port, r.port);
        EXPECT_EQ(p.options.replay, r.replay);
        EXPECT_EQ(p.options.blockSize, r.blockSize);
        // The exact double comparison holds because 1.0 and 8.0 are exact in binary.
        EXPECT_EQ(p.options.speed, r.speed);
    }
}

TEST(Options, RejectedCommandLines) {
    // Rejected: a zero or malformed block size; a negative or NaN speed; a missing or empty value;
    // unknown options and stray words; two sources at once (decode file with port, replay with
    // demo, gpsd with port); baud 4000; gpsd port 0; autostart without on or off, or beside demo
    // or decode.
    const std::vector<std::vector<std::string>> rows = {
        {"--block-size", "0"},
        {"--block-size", "12x"},
        {"--block-size"},
        {"--speed", "-1"},
        {"--speed", "nan"},
        {"--port"},
        {"--bogus"},
        {"extra"},
        {"--decode", "a", "--port", "b"},
        {"--replay", "a", "--demo"},
        {"--config"},
        {"--data-dir="},
        {"--baud", "4000"},
        {"--baud"},
        {"--gpsd", "host:0"},
        {"--gpsd", "a", "--port", "b"},
        {"--autostart"},
        {"--autostart", "yes"},
        {"--autostart=on", "--demo"},
        {"--autostart", "off", "--decode", "a.nmea"},
    };
    for (const auto& args : rows) {
        auto p = parseOptions(args);
        EXPECT_NE(p.error, "") << args[0];
    }
}

// The FILE of --decode and the other options come in any order, as with getopt.
TEST(Options, DecodeFileAndOptionsInAnyOrder) {
    struct Row {
        std::vector<std::string> args;
        std::string input;
    };
    const Row rows[] = {
        {{"--decode", "-q", "drive.nmea"}, "drive.nmea"},
        {{"--decode", "drive.nmea", "-q"}, "drive.nmea"},
        {{"-q", "--decode", "drive.nmea"}, "drive.nmea"},
        {{"drive.nmea", "--quiet", "--decode"}, "drive.nmea"},
        {{"--decode=drive.nmea", "-q"}, "drive.nmea"},
        {{"-q", "--decode=drive.nmea"}, "drive.nmea"},
        {{"--decode", "--quiet", "--block-size", "1", "drive.nmea"}, "drive.nmea"},
        {{"--decode", "-q", "-"}, "-"},
        {{"--decode", "-q"}, "-"},
        {{"--decode", "-q", "--", "-drive.nmea"}, "-drive.nmea"},
    };
    for (const Row& r : rows) {
        std::string line;
        for (const auto& a : r.args)
            line += a + " ";
        SCOPED_TRACE(line);
        const auto p = parseOptions(r.args);
        ASSERT_EQ(p.error, "");
        EXPECT_TRUE(p.options.decode);
        EXPECT_TRUE(p.options.quiet);
        EXPECT_EQ(p.options.input, r.input);
    }
    // Still rejected: a second file, a file without --decode, and a file given both before and
    // after --.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--decode", "a.nmea", "b.nmea"},
                                               {"--decode=a.nmea", "b.nmea"},
                                               {"-q", "a.nmea"},
                                               {"--port", "Com1", "a.nmea"},
                                               {"--decode", "a.nmea", "--", "b.nmea"}}) {
        EXPECT_NE(parseOptions(args).error, "") << args.back();
    }
}

TEST(Options, QuietAndAutostart) {
    EXPECT_TRUE(parseOptions({"--decode", "a.nmea", "-q"}).options.quiet);
    EXPECT_TRUE(parseOptions({"--quiet", "--decode"}).options.quiet);
    const auto on = parseOptions({"--autostart", "on", "--port", "/dev/ttyUSB0"});
    ASSERT_EQ(on.error, "");
    EXPECT_EQ(on.options.autostart, "on");
    EXPECT_EQ(on.options.port, "/dev/ttyUSB0");
    EXPECT_EQ(parseOptions({"--autostart=off"}).options.autostart, "off");
}

TEST(Options, ReceiverLinkOptions) {
    struct Row {
        std::vector<std::string> args;
        std::string gpsd;
        long baud;
        bool record;
    };
    // A bare --gpsd gives "gpsd", a host alone gets port 2947 added, and host:port is kept; baud
    // stays 0 when not given.
    const Row rows[] = {
        {{}, "", 0, false},
        {{"--gpsd"}, "gpsd", 0, false},
        {{"--gpsd", "--record"}, "gpsd", 0, true},
        {{"--gpsd", "carpc"}, "gpsd:carpc:2947", 0, false},
        {{"--gpsd=127.0.0.1:3000", "--decode"}, "gpsd:127.0.0.1:3000", 0, false},
        {{"--port", "/dev/ttyUSB0", "--baud", "9600"}, "", 9600, false},
        {{"--baud=115200", "--record"}, "", 115200, true},
    };
    for (const Row& r : rows) {
        const auto p = parseOptions(r.args);
        ASSERT_EQ(p.error, "") << (r.args.empty() ? "" : r.args[0]);
        EXPECT_EQ(p.options.gpsd, r.gpsd);
        EXPECT_EQ(p.options.baud, r.baud);
        EXPECT_EQ(p.options.record, r.record);
    }
}

TEST(Options, HelpAndVersionWinOverEverythingElse) {
    // --help is set even beside a --decode FILE that would be accepted on its own.
    EXPECT_TRUE(parseOptions({"--decode", "x", "--help"}).options.help);
    EXPECT_TRUE(parseOptions({"-V"}).options.version);
    EXPECT_NE(rovan::usageText("rovan").find("--decode"), std::string::npos);
}
