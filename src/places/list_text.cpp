/*
 * Converts a list file's bytes to lines of text and back. parseListText drops a leading UTF-8 mark
 * and decodes every line as UTF-8 if the mark was there, else as Windows-1252. listText writes
 * Windows-1252 when every line fits it, otherwise UTF-8 after the mark, and ends each line with CR
 * LF.
 */
#include "places/list_text.h"

#include "places/cp1252.h"

#include <algorithm>

namespace rovan {

namespace {

constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");

} // namespace

QStringList parseListText(QByteArrayView bytes) {
    const bool utf8 = bytes.startsWith(kUtf8Mark);
    if (utf8)
        bytes = bytes.sliced(kUtf8Mark.size());
    const auto decode = [utf8](QByteArrayView line) {
        return utf8 ? QString::fromUtf8(line) : decodeCp1252(line);
    };
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        // CR, LF and CR LF each end one line; for example, "a\r\nb\n\nc" gives "a", "b", "" and
        // "c".
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.append(decode(bytes.sliced(start, i - start)));
        ++i;
        if (c == '\r' && i < bytes.size() && bytes[i] == '\n')
            ++i;
        start = i;
    }
    // A last line without a break is kept, a trailing break adds no empty line, and empty input
    // gives no lines.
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
        bytes.append(cp1252 ? encodeCp1252(line) : line.toUtf8());
        bytes.append("\r\n");
    }
    return bytes;
}

} // namespace rovan
