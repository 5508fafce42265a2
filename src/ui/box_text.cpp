#include "ui/box_text.h"

#include <QList>
#include <QStringList>
#include <algorithm>

namespace rovan {

namespace {

const QString kEllipsis = QStringLiteral("…");
// Lines a shortened paragraph keeps at the least: its first, "…" and its last.
constexpr qsizetype kShortestParagraph = 3;
// Lines of its text a shortened paragraph keeps at the most: more of a path cut short
// would only make the box bigger, not clearer.
constexpr qsizetype kLongestShortened = 6;

bool isPathSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// One line of the text as lines of at most kMaxBoxLineLength characters.
QStringList wrapLine(QString rest) {
    QStringList lines;
    while (rest.size() > kMaxBoxLineLength) {
        // The latest place to break: before a space (dropped), or after a separator.
        qsizetype cut = kMaxBoxLineLength;
        qsizetype skip = 0;
        for (qsizetype i = kMaxBoxLineLength; i >= 1; --i) {
            if (rest.at(i) == QLatin1Char(' ')) {
                cut = i;
                skip = 1;
                break;
            }
            if (i < kMaxBoxLineLength && isPathSeparator(rest.at(i))) {
                cut = i + 1;
                break;
            }
        }
        lines.append(rest.left(cut));
        rest.remove(0, cut + skip);
    }
    lines.append(rest);
    return lines;
}

qsizetype lineCount(const QList<QStringList>& paragraphs) {
    qsizetype count = 0;
    for (const QStringList& lines : paragraphs)
        count += lines.size();
    return count;
}

} // namespace

QString boxText(const QString& text) {
    // Each line of the text, wrapped.
    QList<QStringList> paragraphs;
    for (const QString& line : text.split(QLatin1Char('\n')))
        paragraphs.append(wrapLine(line));

    // Too long: the longest paragraph gives up lines from its middle, the end a little
    // more kept than the beginning (the reason comes last).
    for (qsizetype total = lineCount(paragraphs); total > kMaxBoxLines;
         total = lineCount(paragraphs)) {
        QStringList& longest = *std::max_element(
            paragraphs.begin(), paragraphs.end(),
            [](const QStringList& a, const QStringList& b) { return a.size() < b.size(); });
        if (longest.size() <= kShortestParagraph)
            break;
        const qsizetype keep =
            std::min(kLongestShortened,
                     std::max(kShortestParagraph, longest.size() - (total - kMaxBoxLines)) - 1);
        const qsizetype head = keep / 2;
        const qsizetype tail = keep - head;
        longest =
            longest.mid(0, head) + QStringList{kEllipsis} + longest.mid(longest.size() - tail);
    }

    QStringList lines;
    for (const QStringList& paragraph : paragraphs)
        lines += paragraph;
    // Many short lines: the first ones.
    if (lines.size() > kMaxBoxLines) {
        lines.resize(kMaxBoxLines - 1);
        lines.append(kEllipsis);
    }
    return lines.join(QLatin1Char('\n'));
}

QString logText(const QString& text) {
    QString log;
    for (const QString& paragraph : text.split(QStringLiteral("\n\n"))) {
        if (paragraph.trimmed().isEmpty())
            continue;
        log += QStringLiteral("rovan: ") +
               QString(paragraph).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
    }
    return log;
}

} // namespace rovan
