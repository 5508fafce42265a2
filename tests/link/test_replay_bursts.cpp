/*
 * Tests splitting an NMEA recording into bursts, one per receiver second, and parsing the replay
 * speed option. sentenceSecond pulls the whole-second time stamp out of one line, and
 * splitIntoBursts cuts a whole recording wherever that second changes. BurstCutter does the same
 * cutting on a recording fed in pieces, holding the open burst until a later time or finish()
 * closes it, so both must cut alike. parseReplaySpeed fills ReplayOptions from the text a user
 * gives for the speed.
 */
#include "link/replay_bursts.h"
#include "link/replay_feeder.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace rovan {
namespace {

// An empty expected second means the line carries no usable time.
struct SecondCase {
    const char* line;
    const char* second;
};

// The time sits in a different field per sentence type: first for GGA, RMC and ZDA, fifth for GLL.
// Fractions are dropped, and a leading space or NUL before the "$" is allowed. No time is found in
// GSA, in proprietary sentences, in an empty time field, in a four-digit or non-digit time, or in
// a line too short to hold one.
TEST(ReplayBursts, FindsTheSecondOfSentencesWithATime) {
    const SecondCase cases[] = {
        {"$GPGGA,030719.000,3747.0873,S,17518.8938,E,1,08,1.1,59.9,M,23.7,M,,0000*7D\r\n",
         "030719"},
        {"$GNRMC,123519.00,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\n", "123519"},
        {"$GPGLL,4916.45,N,12311.12,W,225444,A,*1D\r\n", "225444"},
        {"$GPZDA,201530.00,04,07,2002,00,00*60\r\n", "201530"},
        {"$INGGA,150000,4125.000,N,07232.000,W,2,07,1.0,10.0,M,,,,*00\r\n", "150000"},
        {" $GNGGA,050000.799,3111.1,N,12130.1,E,1,05,2.0,5.0,M,8.0,M,,*00\r\n", "050000"},
        {"\0$GPRMC,095800,A,5118.7620,N,00928.7820,E,0.0,0.0,010106,,*00\r\n", "095800"},
        {"$GPGSA,A,3,05,12,15,18,21,24,25,,,,,,2.0,1.1,1.7*3F\r\n", ""},
        {"$PSRF150,1*3E\r\n", ""},
        {"$GPGGA,,,,,,0,00,,,M,,M,,*66\r\n", ""},
        {"$GPRMC,1234*00\r\n", ""},
        {"$GPGGA,12a456,1*00\r\n", ""},
        {"no sentence at all\r\n", ""},
        {"$GP\r\n", ""},
    };
    for (const SecondCase& c : cases) {
        // A C string literal ends at its first NUL, so a case starting with '\0' rebuilds that
        // byte in front of the text after it.
        const std::string line = c.line[0] == '\0' ? std::string(1, '\0') + (c.line + 1) : c.line;
        // The message skips the leading NUL so the failing case still prints readably.
        EXPECT_EQ(sentenceSecond(line), c.second) << c.line + (c.line[0] == '\0' ? 1 : 0);
    }
}

TEST(ReplayBursts, StartsABurstWhenTheSecondChanges) {
    // This line has no time, so it cannot start a burst of its own.
    const std::string preamble = "$PSRFTXT,Version GSW3*00\r\n";
    const std::string first =
        "$GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,*4A\r\n"
        "$GPGSA,A,3,,,,,,,,,,,,,2.0,1.9,0.8*30\r\n"
        "$GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*19\r\n"
        "$GPGSV,1,1,01,05,63,041,37*4F\r\n";
    // Three fixes in second 120001; the tenths are ignored, so all three share one burst.
    const std::string tenHz = "$GPGGA,120001.0,x*00\r\n$GPGGA,120001.1,x*00\r\n"
                              "$GPGGA,120001.9,x*00\r\n";
    // Second 115950 lies before 120001; any change of second cuts, not only a step forward.
    const std::string back = "$GPRMC,115950,A*00\r\n";
    // No line end, and second 115951 differs from 115950, so it forms its own burst.
    const std::string unfinished = "$GPRMC,115951,A,47";
    const std::string recording = preamble + first + tenHz + back + unfinished;

    const std::vector<std::string_view> bursts = splitIntoBursts(recording);
    // Four bursts: preamble with the first second, the 10 Hz second, the step back, the unfinished
    // line.
    ASSERT_EQ(bursts.size(), 4u);
    EXPECT_EQ(bursts[0], preamble + first) << "lines before the first time join the first burst";
    EXPECT_EQ(bursts[1], tenHz) << "several fixes in one second make one burst";
    EXPECT_EQ(bursts[2], back) << "a time that steps back is a new second too";
    EXPECT_EQ(bursts[3], unfinished) << "an unfinished last line is kept";
}

// Real recordings must rejoin to the exact input bytes, and no burst may mix two seconds.
TEST(ReplayBursts, RecordingsAreCutIntoSecondsWithoutLosingAByte) {
    for (const char* name : {"bu353s4.nmea", "gp-320fw-2019-04-07-coldboot.nmea", "nmea-rtk.nmea",
                             "genivi-20100403-z205-switzerland.nmea"}) {
        QFile file(QStringLiteral(ROVAN_TEST_DATA "/nmea/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        const std::string_view recording(bytes.constData(), bytes.size());

        const std::vector<std::string_view> bursts = splitIntoBursts(recording);
        std::string joined;
        std::set<std::string_view> seconds;
        for (const std::string_view burst : bursts) {
            joined.append(burst);
            // Every burst holds one second: all its time stamps agree.
            std::set<std::string_view> inBurst;
            for (std::size_t at = 0; at < burst.size();) {
                // With no newline left, find gives npos, so min takes the last index and +1 the
                // size; for a burst "ab" that is min(npos, 1) + 1 = 2, and the unfinished tail is
                // checked as one line.
                const std::size_t end = std::min(burst.find('\n', at), burst.size() - 1) + 1;
                const std::string_view second = sentenceSecond(burst.substr(at, end - at));
                if (!second.empty()) {
                    inBurst.insert(second);
                    seconds.insert(second);
                }
                at = end;
            }
            EXPECT_LE(inBurst.size(), 1u) << name;
        }
        EXPECT_EQ(joined, recording) << name;
        // Each burst holds at most one second, so every distinct second needs a burst; a second
        // seen again later opens another one, which is why equality is not asked.
        EXPECT_GE(bursts.size(), seconds.size()) << name;
    }
}

// Read piece by piece, as a replay reads its file, a recording is cut into exactly the
// bursts the whole one gives, whatever the size of the pieces; a burst is handed out as soon
// as the line after it shows that a new second starts.
TEST(ReplayBursts, ACutterFedPieceByPieceCutsLikeTheWholeRecording) {
    // Preamble, two sentences of second 120000, one of 120001.0, a step back to 115950, then an
    // unfinished 115951.
    const std::string handmade = "$PSRFTXT,x*00\r\n$GPGGA,120000,x*00\r\n$GPGSV,1*00\r\n"
                                 "$GPGGA,120001.0,x*00\r\n$GPRMC,115950,A*00\r\n$GPRMC,115951,A,47";
    // Empty input, a text with no line end and bare line ends are edge cases beside the real
    // files.
    std::vector<std::string> recordings{handmade, "", "no line end", "\n\n"};
    for (const char* name :
         {"bu353s4.nmea", "nmea-rtk.nmea", "genivi-20100403-z205-switzerland.nmea"}) {
        QFile file(QStringLiteral(ROVAN_TEST_DATA "/nmea/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        recordings.push_back(file.readAll().toStdString());
    }
    for (const std::string& recording : recordings) {
        const std::vector<std::string_view> whole = splitIntoBursts(recording);
        // One-byte pieces cut every line apart, seven-byte pieces cut lines in odd places, and
        // 4096 bytes hold a whole short recording in one piece.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
            // A fresh cutter for each piece size, so no held bytes leak from one run into the
            // next.
            BurstCutter cutter;
            std::vector<std::string> cut;
            std::string burst;
            for (std::size_t at = 0; at < recording.size(); at += piece) {
                cutter.append(std::string_view(recording).substr(at, piece));
                // take is drained after each append, as a reader would do, since one piece can
                // complete several bursts.
                while (cutter.take(burst)) {
                    cut.push_back(burst);
                }
            }
            // finish hands out the burst still held, which no later time would ever close.
            cutter.finish();
            while (cutter.take(burst)) {
                cut.push_back(burst);
            }
            EXPECT_EQ(cut, std::vector<std::string>(whole.begin(), whole.end()))
                << recording.substr(0, 40) << " in pieces of " << piece;
        }
    }

    BurstCutter cutter;
    std::string burst;
    // The third line's time "12" is still incomplete, so the cutter cannot yet tell whether the
    // second changed.
    cutter.append("$GPGGA,120000,x*00\r\n$GPRMC,120000,A*00\r\n$GPGGA,12");
    EXPECT_FALSE(cutter.take(burst)) << "the second is not over before a later time shows";
    cutter.append("0001,x*00\r\n");
    // The completed 120001 shows a new second, which releases the 120000 burst.
    ASSERT_TRUE(cutter.take(burst));
    EXPECT_EQ(burst, "$GPGGA,120000,x*00\r\n$GPRMC,120000,A*00\r\n");
    // The 120001 line now opens a burst of its own, held until a later time or finish.
    EXPECT_FALSE(cutter.take(burst));
}

struct SpeedCase {
    const char* text;
    bool valid;
    bool unpaced;
    double speed;
};

// "max" in any case sets unpaced and leaves the factor at 1.0. A positive number, including one
// below 1 such as 0.5, becomes the factor. Zero, negatives, words, empty text, "inf" and "nan" are
// rejected and leave the options at their defaults.
TEST(ReplaySpeed, AcceptsMaxOrAPositiveFactor) {
    const SpeedCase cases[] = {
        {"max", true, true, 1.0},   {"MAX", true, true, 1.0},    {"1", true, false, 1.0},
        {"10", true, false, 10.0},  {"0.5", true, false, 0.5},   {"0", false, false, 1.0},
        {"-2", false, false, 1.0},  {"fast", false, false, 1.0}, {"", false, false, 1.0},
        {"inf", false, false, 1.0}, {"nan", false, false, 1.0},
    };
    for (const SpeedCase& c : cases) {
        ReplayOptions options;
        EXPECT_EQ(parseReplaySpeed(QString::fromLatin1(c.text), options), c.valid) << c.text;
        EXPECT_EQ(options.unpaced, c.unpaced) << c.text;
        EXPECT_DOUBLE_EQ(options.speed, c.speed) << c.text;
    }
}

} // namespace
} // namespace rovan
