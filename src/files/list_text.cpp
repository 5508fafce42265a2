#include "files/list_text.h"

#include "files/cp1252.h"

#include <algorithm>

namespace rovan {

namespace {

constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");

// A byte that is no part of well-formed UTF-8 is kept as the lone surrogate U+DC00 + byte
// (bytes 0x80 to 0xFF, so U+DC80 to U+DCFF), which no well-formed text holds, and written
// back as that byte. So a file with broken UTF-8 after its byte-order mark (a file name
// from a Linux file system in another code page) comes back byte for byte instead of as
// U+FFFD.
constexpr char16_t kKeptByteBase = 0xDC00;

bool isKeptByte(char16_t c) {
    return c >= kKeptByteBase + 0x80 && c <= kKeptByteBase + 0xFF;
}

QString decodeUtf8KeepingBytes(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            text.append(QChar(lead));
            ++i;
            continue;
        }
        // Well-formed sequences as Unicode's table 3-7 lists them: no overlong form, no
        // surrogate, nothing above U+10FFFF.
        const qsizetype length = lead >= 0xC2 && lead <= 0xDF   ? 2
                                 : lead >= 0xE0 && lead <= 0xEF ? 3
                                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                : 0;
        char32_t code = lead & (0x7F >> length);
        bool wellFormed = length > 0 && i + length <= bytes.size();
        for (qsizetype k = 1; wellFormed && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            wellFormed = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        wellFormed = wellFormed &&
                     !(length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) &&
                     !(length == 4 && (code < 0x10000 || code > 0x10FFFF));
        if (wellFormed) {
            const char32_t one[] = {code};
            text.append(QString::fromUcs4(one, 1));
            i += length;
        } else {
            text.append(QChar(char16_t(kKeptByteBase + lead)));
            ++i;
        }
    }
    return text;
}

QByteArray encodeUtf8KeepingBytes(QStringView text) {
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i; // a pair: one character of the run
            continue;
        }
        if (isKeptByte(c)) {
            bytes.append(text.sliced(runStart, i - runStart).toUtf8());
            bytes.append(static_cast<char>(c - kKeptByteBase));
            runStart = i + 1;
        }
    }
    bytes.append(text.sliced(runStart).toUtf8());
    return bytes;
}

} // namespace

QStringList parseListText(QByteArrayView bytes) {
    const bool utf8 = bytes.startsWith(kUtf8Mark);
    if (utf8)
        bytes = bytes.sliced(kUtf8Mark.size());
    const auto decode = [utf8](QByteArrayView line) {
        return utf8 ? decodeUtf8KeepingBytes(line) : decodeCp1252(line);
    };
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.append(decode(bytes.sliced(start, i - start)));
        // CR LF, and CR CR LF as some programs write it, end one line; a CR without a LF
        // after it ends a line by itself.
        qsizetype end = i;
        while (end < bytes.size() && bytes[end] == '\r')
            ++end;
        i = end < bytes.size() && bytes[end] == '\n' ? end + 1 : i + 1;
        start = i;
    }
    if (start < bytes.size())
        lines.append(decode(bytes.sliced(start)));
    return lines;
}

QByteArray listText(const QStringList& lines) {
    const bool cp1252 = std::all_of(lines.begin(), lines.end(),
                                    [](const QString& line) { return fitsCp1252(line); });
    QByteArray bytes;
    if (!cp1252)
        bytes.append(kUtf8Mark);
    for (const QString& line : lines) {
        bytes.append(cp1252 ? encodeCp1252(line) : encodeUtf8KeepingBytes(line));
        bytes.append("\r\n");
    }
    return bytes;
}

} // namespace rovan
