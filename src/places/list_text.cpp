#include "places/list_text.h"

#include "places/cp1252.h"

namespace rovan {

QStringList parseListText(QByteArrayView bytes) {
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.append(decodeCp1252(bytes.sliced(start, i - start)));
        ++i;
        if (c == '\r' && i < bytes.size() && bytes[i] == '\n')
            ++i;
        start = i;
    }
    if (start < bytes.size())
        lines.append(decodeCp1252(bytes.sliced(start)));
    return lines;
}

QByteArray listText(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes.append(encodeCp1252(line));
        bytes.append("\r\n");
    }
    return bytes;
}

} // namespace rovan
