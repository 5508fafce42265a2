// `rovan --decode` on every real recording against the redraw and odometer rules, worked out
// here on their own from the text of the recording: a block redraws once when any of its
// lines was an accepted GGA or RMC with a fix and names the last one; every CR before the LF
// belongs to the line end; each valid RMC advances the odometer by the fix time since the
// previous valid RMC with a readable time (0 for the same epoch, else up to 5 s at its speed
// in whole mm; a longer gap forward of up to half a day the great-circle distance between
// the two fixes when that means at most 300 km/h, else nothing; anything else 1 s).
#include "cli/decode_command.h"
#include "nmea/gga_decoder.h"
#include "nmea/geo_point.h"
#include "nmea/rmc_decoder.h"
#include "nmea/sentence_check.h"
#include "nmea/sentence_type.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace rovan {
namespace {

namespace fs = std::filesystem;

const fs::path kRecordings = fs::path(ROVAN_TEST_DATA) / "nmea";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What one printed object says about the rules.
struct Redraw {
    long line = 0;
    std::string type;
    double trip = 0.0;
    double total = 0.0;
    bool operator==(const Redraw&) const = default;
};

void PrintTo(const Redraw& r, std::ostream* os) {
    *os << "{line " << r.line << " " << r.type << " trip " << r.trip << " total " << r.total << "}";
}

std::string field(const std::string& json, const std::string& key) {
    std::size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos)
        return {};
    at += key.size() + 3;
    return json.substr(at, json.find_first_of(",}", at) - at);
}

std::vector<Redraw> decodeFile(const fs::path& path, long blockSize) {
    Options options;
    options.decode = true;
    options.input = path.string();
    options.blockSize = blockSize;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = runDecodeFile(options, out, err);
    EXPECT_EQ(status, 0);
    std::rewind(out);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        text.append(buffer, n);
    std::fclose(out);
    std::fclose(err);
    std::vector<Redraw> redraws;
    std::istringstream lines(text);
    for (std::string json; std::getline(lines, json);) {
        redraws.push_back({std::stol(field(json, "line")), field(json, "type"),
                           std::stod(field(json, "trip")), std::stod(field(json, "total"))});
    }
    return redraws;
}

// Milliseconds since midnight of a readable RMC time field.
std::optional<std::int64_t> fixTime(const std::string& field) {
    static const std::regex time(R"((\d\d)(\d\d)(\d\d)(\.(\d*))?)");
    std::smatch m;
    if (!std::regex_match(field, m, time))
        return std::nullopt;
    const int h = std::stoi(m[1]), mi = std::stoi(m[2]), s = std::stoi(m[3]);
    if (h >= 24 || mi >= 60 || s >= 61)
        return std::nullopt;
    const std::string millis = (m[5].str() + "000").substr(0, 3);
    return ((h * 60 + mi) * 60 + s) * std::int64_t{1000} + std::stoi(millis);
}

// The redraws the rules give for `text` cut into blocks of `blockSize` bytes.
std::vector<Redraw> byTheRules(const std::string& text, std::size_t blockSize) {
    std::vector<Redraw> redraws;
    std::optional<std::int64_t> previousTime;
    std::optional<GeoPoint> previousPosition;
    double trip = 0.0;
    std::optional<Redraw> pending; // the block's last fix line so far
    std::size_t blockEnd = blockSize;
    long lineNumber = 0;
    for (std::size_t start = 0, lf; (lf = text.find('\n', start)) != std::string::npos;
         start = lf + 1) {
        while (lf >= blockEnd) { // the blocks before this line's LF are done
            if (pending)
                redraws.push_back(*pending);
            pending.reset();
            blockEnd += blockSize;
        }
        ++lineNumber;
        std::string line = text.substr(start, lf - start);
        line.erase(line.find_last_not_of('\r') + 1);
        if (line.size() < 5 || !isAcceptedSentence(line))
            continue;
        const SentenceType type = sentenceType(line);
        if (type == SentenceType::Other)
            continue;
        if (type == SentenceType::Gga && !ggaHasFix(readGga(line)))
            continue;
        if (type == SentenceType::Rmc && !rmcStatusActive(line))
            continue;
        if (type == SentenceType::Rmc) {
            const std::size_t comma = line.find(',');
            const auto time =
                fixTime(comma == std::string::npos
                            ? std::string()
                            : line.substr(comma + 1, line.find(',', comma + 1) - comma - 1));
            const RmcRecord rmc = readRmc(line);
            std::int64_t ms = 1000;
            std::optional<double> gapKm;
            if (time && previousTime) {
                const std::int64_t d =
                    ((*time - *previousTime) % 86'400'000 + 86'400'000) % 86'400'000;
                ms = d <= 5000 ? d : 1000;
                if (d > 5000 && d <= 43'200'000) {
                    gapKm = 0.0;
                    if (previousPosition && rmc.position) {
                        const double km = surfaceDistanceKm(*previousPosition, *rmc.position);
                        if (km / (static_cast<double>(d) / 3'600'000.0) <= 300.0)
                            gapKm = km;
                    }
                }
            }
            if (time) {
                previousTime = time;
                previousPosition = rmc.position;
            }
            if (const auto knots = rmc.speedKnots)
                trip += gapKm ? *gapKm
                              : std::nearbyint(*knots * 0.514444 * static_cast<double>(ms)) /
                                    1000000.0;
        }
        pending = Redraw{lineNumber, type == SentenceType::Rmc ? "\"RMC\"" : "\"GGA\"", trip, trip};
    }
    if (pending)
        redraws.push_back(*pending);
    return redraws;
}

TEST(DecodeRules, EveryRecordingAtBlockSizesOneAnd140) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kRecordings))
        if (entry.path().extension() == ".nmea")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 25u);
    for (const fs::path& file : files) {
        const std::string text = readFile(file);
        for (const long blockSize : {1L, 140L}) {
            SCOPED_TRACE(file.filename().string() + " in blocks of " + std::to_string(blockSize));
            const auto expected = byTheRules(text, static_cast<std::size_t>(blockSize));
            const auto actual = decodeFile(file, blockSize);
            ASSERT_EQ(actual.size(), expected.size());
            for (std::size_t i = 0; i < actual.size(); ++i)
                ASSERT_EQ(actual[i], expected[i]) << "object " << i;
        }
    }
}

} // namespace
} // namespace rovan
