/*
 * Turns each redraw into one JSON line in a buffer, which is written to the output file once it
 * reaches kFlushBytes, on flush and on destruction. rmcHandled runs the place recognizer on the
 * fix's position key and keeps the found name in place_, which every later object writes as
 * "place" until the next RMC changes it. Trip and total go through odometerTexts_, which reuses
 * the text of a value written shortly before.
 */
#include "app/json_fix_writer.h"

#include "app/json_number.h"

#include <charconv>

namespace rovan {

namespace {

// Flush the output buffer once it holds this much; keeps memory flat on any input.
constexpr std::size_t kFlushBytes = 64 * 1024;

// Values 0 to 99 are written digit by digit: 7 gives "7", 42 gives "42"; every other value goes
// through to_chars.
void appendNumber(std::string& s, long v) {
    if (v >= 0 && v < 100) { // degrees, minutes, seconds and times
        if (v >= 10)
            s += static_cast<char>('0' + v / 10);
        s += static_cast<char>('0' + v % 10);
        return;
    }
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, end);
}

// 7 gives "07", 23 gives "23", 123 gives "123".
void appendTwoDigits(std::string& s, unsigned v) {
    // Times from a receiver fit two digits; a wrapped byte still prints all its digits.
    if (v < 10)
        s += '0';
    appendNumber(s, static_cast<long>(v));
}

// Escapes a text for a JSON string. Bytes above 127 are passed through as they are.
void appendString(std::string& s, const std::string& text) {
    s += '"';
    std::size_t plain = 0; // start of the run of characters that need no escape
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '"' && c != '\\' && c >= 0x20)
            continue;
        // Copies the run of plain characters before this one in a single append; the next run
        // starts after it.
        s.append(text, plain, i - plain);
        plain = i + 1;
        if (c == '"' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            s += buf;
        }
    }
    s.append(text, plain, std::string::npos);
    s += '"';
}

void appendTriple(std::string& s, unsigned a, unsigned b, unsigned c) {
    s += '[';
    appendNumber(s, static_cast<long>(a));
    s += ',';
    appendNumber(s, static_cast<long>(b));
    s += ',';
    appendNumber(s, static_cast<long>(c));
    s += ']';
}

} // namespace

void JsonFixWriter::appendFix(const NavState& nav, long lineNumber, FixSentence kind) {
    std::string& s = buffer_;
    s += "{\"line\":";
    appendNumber(s, lineNumber);
    s += kind == FixSentence::Gga ? ",\"type\":\"GGA\",\"utc\":\"" : ",\"type\":\"RMC\",\"utc\":\"";
    appendTwoDigits(s, nav.utcHour);
    s += ':';
    appendTwoDigits(s, nav.utcMinute);
    s += ':';
    appendTwoDigits(s, nav.utcSecond);
    s += "\",\"lat\":";
    appendTriple(s, nav.latDegrees, nav.latMinutes, nav.latSeconds);
    s += ",\"lon\":";
    appendTriple(s, nav.lonDegrees, nav.lonMinutes, nav.lonSeconds);
    s += ",\"alt\":";
    appendJsonNumber(s, nav.altitudeM);
    s += ",\"speed\":";
    appendJsonNumber(s, nav.speedKmh);
    s += ",\"course\":";
    appendJsonNumber(s, nav.courseDeg);
    s += ",\"key\":";
    appendString(s, nav.positionKey);
    s += ",\"trip\":";
    odometerTexts_.append(s, counters_.tripKm);
    s += ",\"total\":";
    odometerTexts_.append(s, counters_.totalKm);
    s += ",\"place\":";
    // Without a recognised place from the last RMC the value is null.
    if (place_)
        appendString(s, *place_);
    else
        s += "null";
    s += '}';
}

JsonFixWriter::JsonFixWriter(const OdometerCounters& counters, std::FILE* out)
    : counters_(counters), out_(out) {
    // The buffer is flushed only after an object has taken it to kFlushBytes or more, so room is
    // reserved a little beyond that.
    buffer_.reserve(kFlushBytes + 512);
}

JsonFixWriter::~JsonFixWriter() {
    flush();
}

void JsonFixWriter::rmcHandled(NavState& nav) {
    // With no place list or an empty one, any earlier name is cleared so it is not written with
    // later fixes.
    if (places_ == nullptr || places_->isEmpty()) {
        place_.reset();
        return;
    }
    const PlaceLookup found =
        recognizer_.recognize(*places_, QString::fromStdString(nav.positionKey));
    if (found.outcome == PlaceOutcome::Recognised) {
        // Only a recognised place sets matchedPlaceKey; other outcomes leave the value nav already
        // had.
        nav.matchedPlaceKey = found.key.toStdString();
        place_ = found.name.toStdString();
    } else {
        place_.reset();
    }
}

void JsonFixWriter::redraw(const NavState& nav, long lineNumber, FixSentence kind) {
    appendFix(nav, lineNumber, kind);
    buffer_ += '\n';
    ++written_;
    if (buffer_.size() >= kFlushBytes)
        flush();
}

bool JsonFixWriter::flush() {
    bool ok = true;
    if (!buffer_.empty()) {
        // A short write makes the result false; the buffer is cleared either way, so those bytes
        // are not written again.
        ok = std::fwrite(buffer_.data(), 1, buffer_.size(), out_) == buffer_.size();
        buffer_.clear();
    }
    // fflush runs even when the buffer is empty, pushing out what the FILE still holds.
    return std::fflush(out_) == 0 && ok;
}

} // namespace rovan
