/*
 * Builds the decoder's JSON lines in a std::string buffer, which is written out once it holds 64
 * KiB or when flush() is called. The intake calls rmcHandled on each RMC, which looks the position
 * key up among the stored places and keeps the found name for the redraws that follow. It calls
 * redraw for each object. Distances reach the shared odometer counters, whose trip and total every
 * object prints. The day/night state and the local clock advance on each redraw.
 */
#include "cli/json_fix_writer.h"

#include "cli/json_number.h"

#include <QDateTime>
#include <charconv>
#include <cstring>

namespace rovan {

namespace {

// Flush the output buffer once it holds this much; keeps memory flat on any input.
constexpr std::size_t kFlushBytes = 64 * 1024;

// The fixed part of an object is written at a pointer into a local buffer of this size,
// which is plenty for its names and numbers; the texts of variable length are appended.
constexpr std::size_t kFixedPartRoom = 512;

// Copies a string literal without its terminating NUL and returns the new end; for example, put(p,
// "null") writes 4 bytes.
template <std::size_t N> char* put(char* p, const char (&text)[N]) {
    std::memcpy(p, text, N - 1);
    return p + N - 1;
}

// Values from 0 to 99 are written by hand; other values, negative ones included, go to to_chars
// with 24 bytes of room, more than a long needs.
char* putWhole(char* p, long v) {
    if (v >= 0 && v < 100) { // degrees, minutes, seconds and times
        if (v >= 10)
            *p++ = static_cast<char>('0' + v / 10);
        *p++ = static_cast<char>('0' + v % 10);
        return p;
    }
    return std::to_chars(p, p + 24, v).ptr;
}

char* putTwoDigits(char* p, unsigned v) {
    // Times from a receiver fit two digits; a wrapped byte still prints all its digits.
    if (v < 10)
        *p++ = '0';
    return putWhole(p, static_cast<long>(v));
}

// Writes a bracketed triple without padding; for example, 48, 8, 30 gives [48,8,30].
char* putTriple(char* p, unsigned a, unsigned b, unsigned c) {
    *p++ = '[';
    p = putWhole(p, static_cast<long>(a));
    *p++ = ',';
    p = putWhole(p, static_cast<long>(b));
    *p++ = ',';
    p = putWhole(p, static_cast<long>(c));
    *p++ = ']';
    return p;
}

// Escapes a text for a JSON string. Bytes above 127 are passed through as they are.
void appendString(std::string& s, const std::string& text) {
    s += '"';
    std::size_t plain = 0; // start of the run of characters that need no escape
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '"' && c != '\\' && c >= 0x20)
            continue;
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

} // namespace

void JsonFixWriter::appendFix(const NavState& nav, long lineNumber, FixSentence kind) {
    char text[kFixedPartRoom];
    char* p = put(text, "{\"line\":");
    p = putWhole(p, lineNumber);
    p = kind == FixSentence::Gga ? put(p, ",\"type\":\"GGA\",\"utc\":\"")
                                 : put(p, ",\"type\":\"RMC\",\"utc\":\"");
    p = putTwoDigits(p, nav.utcHour);
    *p++ = ':';
    p = putTwoDigits(p, nav.utcMinute);
    *p++ = ':';
    p = putTwoDigits(p, nav.utcSecond);
    p = put(p, "\",\"lat\":");
    p = putTriple(p, nav.latDegrees, nav.latMinutes, nav.latSeconds);
    p = put(p, ",\"lon\":");
    p = putTriple(p, nav.lonDegrees, nav.lonMinutes, nav.lonSeconds);
    p = put(p, ",\"alt\":");
    p = writeJsonNumber(p, nav.altitudeM);
    p = put(p, ",\"speed\":");
    p = writeJsonNumber(p, nav.speedKmh);
    p = put(p, ",\"course\":");
    p = writeJsonNumber(p, nav.courseDeg);
    p = put(p, ",\"key\":");
    // The key has variable length, so the fixed part so far is appended and `text` is reused for
    // the next part.
    buffer_.append(text, p);
    appendString(buffer_, nav.positionKey);

    p = put(text, ",\"trip\":");
    p = odometerTexts_.write(p, counters_.tripKm);
    p = put(p, ",\"total\":");
    p = odometerTexts_.write(p, counters_.totalKm);
    p = put(p, ",\"place\":");
    buffer_.append(text, p);
    // This is the place found by the last RMC, so GGA lines between two RMC sentences repeat it.
    if (place_)
        appendString(buffer_, *place_);
    else
        buffer_ += "null";

    p = put(text, ",\"date\":");
    if (nav.date) {
        *p++ = '"';
        p = std::to_chars(p, p + 8, nav.date->year).ptr;
        *p++ = '-';
        p = putTwoDigits(p, static_cast<unsigned>(nav.date->month));
        *p++ = '-';
        p = putTwoDigits(p, static_cast<unsigned>(nav.date->day));
        *p++ = '"';
    } else {
        p = put(p, "null");
    }
    // update() advances the day/night state on every call, so it is called once per object.
    p = dayNight_.update(nav) == Palette::Night ? put(p, ",\"palette\":\"night\",\"clock\":\"")
                                                : put(p, ",\"palette\":\"day\",\"clock\":\"");
    const ClockTime clock = localClock_.shown(nav, QDateTime::currentMSecsSinceEpoch());
    p = putTwoDigits(p, clock.hour);
    *p++ = ':';
    p = putTwoDigits(p, clock.minute);
    *p++ = ':';
    p = putTwoDigits(p, clock.second);
    p = put(p, "\"}");
    buffer_.append(text, p);
}

JsonFixWriter::JsonFixWriter(OdometerCounters& counters, std::FILE* out)
    : counters_(counters), out_(out) {
    // Leaves room for the buffer to reach the flush threshold plus one object's fixed part without
    // growing.
    buffer_.reserve(kFlushBytes + 512);
}

JsonFixWriter::~JsonFixWriter() {
    flush();
}

void JsonFixWriter::rmcHandled(NavState& nav) {
    // With no list, or an empty one, nothing can be recognised, so the place is cleared.
    if (places_ == nullptr || places_->isEmpty()) {
        place_.reset();
        return;
    }
    const PlaceLookup found =
        recognizer_.recognize(*places_, QString::fromStdString(nav.positionKey));
    if (found.outcome == PlaceOutcome::Recognised) {
        // The matched key is written back into the shared NavState only on recognition; the
        // place's name is kept as UTF-8 for the JSON.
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
        ok = std::fwrite(buffer_.data(), 1, buffer_.size(), out_) == buffer_.size();
        buffer_.clear();
    }
    // fflush runs even when the buffer is empty, so the result also covers data that stdio still
    // holds.
    return std::fflush(out_) == 0 && ok;
}

} // namespace rovan
