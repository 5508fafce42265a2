// Character and checksum test, field extraction and sentence classification.
#include "nmea/nmea_field.h"
#include "nmea/sentence_check.h"
#include "nmea/sentence_type.h"
#include "nmea_test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace rovan {
namespace {

using test::withChecksum;

// A complete RMC line shared by the acceptance table and the field tests, so its field positions
// are pinned there: field 1 is "$GPRMC", field 11 is empty and field 12 is "*19".
const std::string kRmc = "$GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*19";

// Each row pairs a line with the verdict isAcceptedSentence must give, and the legend is printed
// only on failure. Rows built with withChecksum carry a checksum that fits their body, so they
// test the character rules alone. Literal rows test the checksum comparison itself: the hex digits
// may be upper or lower case, only the two characters after the last star are compared, and bytes
// outside printable ASCII are rejected anywhere, even behind the checksum.
TEST(SentenceCheck, AcceptsPrintableCharactersWithTheRightChecksumOfEitherCase) {
    struct Row {
        std::string line;
        bool accepted;
        const char* legend;
    };
    // The XOR rows follow one rule: it starts after the first character and stops at the first
    // star, while the digits compared are the two after the last star. So "*30*30" and "*00*30"
    // are both expected to pass and "*30*00" to fail. Lines with no star, a star at the end or a
    // single digit after it are rejected before any comparison.
    const Row rows[] = {
        {kRmc, true, "RMC of the worked example"},
        {"$GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,*4A", true,
         "GGA of the worked example"},
        {"$GPGSA,A,3,,,,,,,,,,,,,2.0,1.9,0.8*30", true, "GSA of the worked example"},
        {"$GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*1A", false,
         "last checksum digit changed"},
        {"$GPRMC,120000,a,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*19", false,
         "status letter in lower case: the checksum no longer fits"},
        {withChecksum("$GPRMC,120000,a,4730.2500,N,01105.8333,E,10.0,90.0,010106,,"), true,
         "lower-case letter, checksum computed over it"},
        {"$PGRMZ,2282,f,3*21", true, "lower-case unit letter (Garmin)"},
        {"$GPRMC,205210.00,A,4405.556,N,12118.398,W,000.0,000.0,090605,0.0,E*4e", true,
         "lower-case checksum digit (Magellan EC-10X)"},
        {"$GPRMC,205210.00,A,4405.556,N,12118.398,W,000.0,000.0,090605,0.0,E*4f", false,
         "lower-case checksum digit that is wrong"},
        {"$GPGSA,A,3,,,,,,,,,,,,,2.0,1.9,0.8*3g", false, "a letter past f is no digit"},
        {withChecksum("$GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,"), true,
         "minus sign: negative altitude is data"},
        {withChecksum("$GPGGA,1 0000,4730.25,N,01105.83,E,1,07,1.2,512.3,M,47.0,M,,"), true,
         "space: printable, the checksum decides"},
        {"$GPGGA,1 0000,4730.25,N,01105.83,E,1,07,1.2,512.3,M,47.0,M,,*4A", false,
         "space that the checksum does not cover"},
        {withChecksum("$GPGGA,120000\t,4730.25,N,01105.83,E,1,07,1.2,512.3,M,47.0,M,,"), false,
         "control character"},
        {withChecksum("$GPGGA,120000,4730.25,N") + " ", true, "space behind the checksum"},
        {withChecksum("$GPGGA,120000,4730.25,N") + "\x7F", false, "DEL behind the checksum"},
        {withChecksum("$GPGGA,120000,4730.25,N") + "5", true,
         "only the two characters after the star are compared"},
        {withChecksum("$GPGGA,120\xE4"
                      "00,4730.25,N"),
         false, "character above 127"},
        {withChecksum("$GPGGA,120000,4730.25,N").insert(8, 1, '\0'), false, "NUL byte"},
        {"$GPGSA,A,3,,,,,,,,,,,,,2.0,1.9,0.8", false, "no star"},
        {"$GPGSA,A,3,,,,,,,,,,,,,2.0,1.9,0.8*", false, "star at the end"},
        {"$GPGSA,A,3,,,,,,,,,,,,,2.0,1.9,0.8*3", false, "one character after the star"},
        {"$GPGSA,A,3,,,,,,,,,,,,,2.0,1.9,0.8*30*30", true,
         "XOR stops at the first star, checksum after the last"},
        {"$GPGSA,A,3,,,,,,,,,,,,,2.0,1.9,0.8*00*30", true, "an earlier checksum is replaced"},
        {"$GPGSA,A,3,,,,,,,,,,,,,2.0,1.9,0.8*30*00", false, "the last checksum counts"},
        {withChecksum("XGPRMC,120000"), true, "first character never enters the XOR"},
        {withChecksum("$"), true, "nothing to XOR gives 00"},
        {withChecksum("$Z"), true, "checksum 0x5A written as 5A"},
        {"$GPGSA*0", false, "short checksum"},
        {"", false, "empty line"},
    };
    // EXPECT rather than ASSERT, so every failing row is reported in one run instead of only the
    // first.
    for (const Row& row : rows) {
        EXPECT_EQ(isAcceptedSentence(row.line), row.accepted) << row.legend << ": " << row.line;
    }
}

// The test looks at many bytes at a time: every byte value, at every place of lines long
// and short, must be judged the same, and the checksum must cover exactly its characters.
TEST(SentenceCheck, JudgesEveryByteAtEveryPlaceOfLinesOfAnyLength) {
    // 0x20 to 0x7E is space through tilde, so DEL (0x7F), every control byte and every byte above
    // 127 count as invalid. This matches the table's DEL and above-127 rows.
    const auto printable = [](int byte) { return byte >= 0x20 && byte <= 0x7E; };
    // Length counts the leading '$', so the shortest body is "$" plus one character. The longest
    // is 70 characters, long enough to cover the 20 'A's plus one byte used further down.
    for (std::size_t length = 2; length <= 70; ++length) {
        std::string body = "$";
        // Cycles through the 11 characters by index. For example, length 8 gives "$PGGA,12": index
        // 1 picks 'P', index 2 'G', and so on up to index 7, '2'.
        while (body.size() < length)
            body += "GPGGA,12.5-"[body.size() % 11];
        // ASSERT: if the unmodified body already fails, the 255 substitutions per place below
        // would only add noise.
        ASSERT_TRUE(isAcceptedSentence(withChecksum(body))) << body;
        std::string wrong = withChecksum(body);
        // Swapping the last checksum digit between '0' and '1' always yields a different hex
        // digit. For example, a trailing 'A' becomes '0', so the line must now fail.
        wrong.back() = wrong.back() == '0' ? '1' : '0';
        EXPECT_FALSE(isAcceptedSentence(wrong)) << wrong;

        // Place 0, the leading character, is left out; every later place of the body receives each
        // byte value in turn.
        for (std::size_t place = 1; place < length; ++place) {
            for (int byte = 0; byte < 256; ++byte) {
                if (byte == '*')
                    continue; // a star ends the checksummed part
                std::string line = body;
                line[place] = static_cast<char>(byte);
                const bool valid = printable(byte);
                // The checksum is computed after the substitution, so it always fits and only
                // printability decides. ASSERT stops the sweep at the first wrong byte instead of
                // reporting thousands of failures.
                ASSERT_EQ(isAcceptedSentence(withChecksum(line)), valid)
                    << "byte " << byte << " at " << place << " of " << length;
            }
        }
    }
    // The same bytes behind the checksum are only tested.
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == '*')
            continue; // it would become the last star
        // The 20 'A's after the checksum are ignored by the comparison but still checked for
        // printability. The appended byte is the one that decides.
        const std::string line = withChecksum("$GPGSA,A,3,,,,,,,,,,,,,2.0,1.9,0.8") +
                                 std::string(20, 'A') + static_cast<char>(byte);
        const bool valid = printable(byte);
        EXPECT_EQ(isAcceptedSentence(line), valid) << "byte " << byte << " behind the checksum";
    }
    // A line that opens with a star has nothing checksummed, so, as with the "$" row, only "00" is
    // expected to fit; "AB" does not.
    EXPECT_FALSE(isAcceptedSentence("*ABCDEFGH"));
    EXPECT_TRUE(isAcceptedSentence("*00"));
}

// Fields are numbered from 1, and the sentence type is field 1. Indices of 0, negative or past the
// last field all give an empty string. An empty field between two commas also gives "", and the
// checksum is not split off, so the last field keeps "*19".
TEST(GetNmeaField, CountsFromTheSentenceTypeAndKeepsTheChecksumInTheLastField) {
    struct Case {
        int index;
        const char* field;
    };
    const Case cases[] = {
        {-1, ""},    {0, ""},        {1, "$GPRMC"}, {2, "120000"}, {3, "A"}, {8, "10.0"},
        {9, "90.0"}, {10, "010106"}, {11, ""},      {12, "*19"},   {13, ""}, {1000, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetNmeaField(c.index, kRmc), c.field) << "field " << c.index;
    }
    EXPECT_EQ(GetNmeaField(1, ""), "");
    // No comma at all means no field 2, and a trailing comma makes an empty field 3, not an error.
    EXPECT_EQ(GetNmeaField(2, "$GPGGA"), "");
    EXPECT_EQ(GetNmeaField(3, "$GPGGA,1,"), "");
    // The star is no separator: with no comma before it, "512.3*4A" stays one field.
    EXPECT_EQ(GetNmeaField(2, "$GPGGA,512.3*4A"), "512.3*4A");
}

// GetNmeaFields must cut exactly what GetNmeaField returns, including the edge cases: an empty
// line, a lone sentence type, a trailing comma, commas only, and a star inside the last field.
TEST(GetNmeaFields, CutsTheSameFieldsAsGetNmeaField) {
    const char* lines[] = {
        "",
        "$GPGGA",
        "$GPGGA,",
        "$GPGGA,1,",
        ",,,,",
        "$GPGGA,512.3*4A",
        "$GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,*4A",
        kRmc.c_str(),
    };
    for (const char* line : lines) {
        // The template argument 13 yields an array indexed by field number; indexing 13 below
        // shows it holds at least 14 elements.
        const auto fields = GetNmeaFields<13>(line);
        // Element 0 stays empty, so array positions line up with GetNmeaField's 1-based numbers.
        EXPECT_EQ(fields[0], "");
        for (int i = 1; i <= 13; ++i) {
            // The cast is needed because the field number is an int, as GetNmeaField takes it,
            // while the array subscript is size_t.
            EXPECT_EQ(fields[static_cast<std::size_t>(i)], GetNmeaField(i, line))
                << "field " << i << " of " << line;
        }
    }
}

// Expected rule: a '$', two upper-case letters for the talker, then GGA or RMC. A talker starting
// with P is a maker's own sentence and gives Other. A digit or a lower-case letter anywhere in the
// talker or type gives Other. Only the first six characters are checked, so a missing comma or
// extra letters after RMC still match, while "$GPRM" is too short.
TEST(SentenceType, GgaAndRmcFromAnyTalkerButAMakersOwn) {
    struct Case {
        const char* line;
        SentenceType type;
    };
    const Case cases[] = {
        {"$GPGGA,", SentenceType::Gga},
        {"$GNGGA,", SentenceType::Gga},
        {"$GLGGA,", SentenceType::Gga},
        {"$GAGGA,", SentenceType::Gga},
        {"$GBGGA,", SentenceType::Gga},
        {"$BDGGA,", SentenceType::Gga},
        {"$GPRMC,", SentenceType::Rmc},
        {"$GNRMC,", SentenceType::Rmc},
        {"$GARMC,", SentenceType::Rmc},
        {"$BDRMC,", SentenceType::Rmc},
        {"$GPRMCX,1", SentenceType::Rmc}, // only six characters are compared
        {"$GPRMC", SentenceType::Rmc},
        {"$INRMC,", SentenceType::Rmc}, // integrated navigation of marine units (Humminbird)
        {"$IIGGA,", SentenceType::Gga},
        {"$GQRMC,", SentenceType::Rmc}, // QZSS
        {"$GIGGA,", SentenceType::Gga}, // NavIC
        {"$PGRMC,", SentenceType::Other}, // Garmin's own sentence, no RMC
        {"$PXGGA,", SentenceType::Other},
        {"$G1RMC,", SentenceType::Other},
        {"$gpRMC,", SentenceType::Other},
        {"$GPGSA,", SentenceType::Other},
        {"$GNGSA,", SentenceType::Other},
        {"$GPGSV,", SentenceType::Other},
        {"$BDGSV,", SentenceType::Other},
        {"$GPVTG,", SentenceType::Other},
        {"$PGRMZ,", SentenceType::Other},
        {"$gprmc,", SentenceType::Other},
        {"XGPRMC,", SentenceType::Other},
        {"$GPRM", SentenceType::Other},
        {"", SentenceType::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sentenceType(c.line), c.type) << c.line;
    }
}

} // namespace
} // namespace rovan
