#include "app/json_fix_writer.h"

#include <charconv>
#include <cmath>

namespace rovan {

namespace {

// Flush the output buffer once it holds this much; keeps memory flat on any input.
constexpr std::size_t kFlushBytes = 64 * 1024;

void appendNumber(std::string& s, double v) {
    if (!std::isfinite(v)) { // JSON has no NaN or infinity
        s += "null";
        return;
    }
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, end);
}

void appendNumber(std::string& s, long v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, end);
}

void appendTwoDigits(std::string& s, unsigned v) {
    // Times from a receiver fit two digits; a wrapped byte still prints all its digits.
    if (v < 10)
        s += '0';
    appendNumber(s, static_cast<long>(v));
}

// Escapes a text for a JSON string. Bytes above 127 are passed through as they are.
void appendString(std::string& s, const std::string& text) {
    s += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            s += buf;
        } else {
            s += static_cast<char>(c);
        }
    }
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

void appendFix(std::string& s, const NavState& nav, long lineNumber, FixSentence kind,
               const OdometerCounters& counters, const std::optional<std::string>& place) {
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
    appendNumber(s, nav.altitudeM);
    s += ",\"speed\":";
    appendNumber(s, nav.speedKmh);
    s += ",\"course\":";
    appendNumber(s, nav.courseDeg);
    s += ",\"key\":";
    appendString(s, nav.positionKey);
    s += ",\"trip\":";
    appendNumber(s, counters.tripKm);
    s += ",\"total\":";
    appendNumber(s, counters.totalKm);
    s += ",\"place\":";
    if (place)
        appendString(s, *place);
    else
        s += "null";
    s += '}';
}

} // namespace

JsonFixWriter::JsonFixWriter(const OdometerCounters& counters, std::FILE* out)
    : counters_(counters), out_(out) {
    buffer_.reserve(kFlushBytes + 512);
}

JsonFixWriter::~JsonFixWriter() {
    flush();
}

void JsonFixWriter::rmcHandled(NavState& nav) {
    if (places_ == nullptr || places_->isEmpty()) {
        place_.reset();
        return;
    }
    const PlaceLookup found =
        recognizer_.recognize(*places_, QString::fromStdString(nav.positionKey));
    if (found.outcome == PlaceOutcome::Recognised) {
        nav.matchedPlaceKey = found.key.toStdString();
        place_ = found.name.toStdString();
    } else {
        place_.reset();
    }
}

void JsonFixWriter::redraw(const NavState& nav, long lineNumber, FixSentence kind) {
    appendFix(buffer_, nav, lineNumber, kind, counters_, place_);
    buffer_ += '\n';
    ++written_;
    if (buffer_.size() >= kFlushBytes)
        flush();
}

bool JsonFixWriter::flush() {
    bool ok = true;
    if (!buffer_.empty()) {
        ok = std::fwrite(buffer_.data(), 1, buffer_.size(), out_) == buffer_.size();
        buffer_.clear();
    }
    return std::fflush(out_) == 0 && ok;
}

} // namespace rovan
