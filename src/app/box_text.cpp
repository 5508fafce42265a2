/*
 * Cuts the error-box text to at most kMaxBoxLines lines, ending with "…" when cut, then shortens
 * every remaining line around its middle.
 */
#include "app/box_text.h"

#include <QStringList>

namespace rovan {

namespace {

const QString kEllipsis = QStringLiteral("…");

QString shortLine(const QString& line) {
    if (line.size() <= kMaxBoxLineLength)
        return line;
    // A 250-character line keeps 99: a head of 49, then "…", then the last 50, for 100 in all.
    const qsizetype kept = kMaxBoxLineLength - kEllipsis.size();
    const qsizetype head = kept / 2;
    return line.left(head) + kEllipsis + line.right(kept - head);
}

} // namespace

QString boxText(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > kMaxBoxLines) {
        lines.resize(kMaxBoxLines - 1);
        lines.append(kEllipsis);
    }
    for (QString& line : lines)
        line = shortLine(line);
    return lines.join(QLatin1Char('\n'));
}

} // namespace rovan
