#include "ui/label_fit.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace rovan {

namespace {

constexpr int kSmallestPixels = 10;
constexpr int kWidthStep = 8;
const QString kBreakAfter = QStringLiteral("/-_.:");

// The longest start of `line` no wider than `width`, ended after a space or a break
// character when there is one; at least one character.
qsizetype breakPoint(const QString& line, const QFontMetrics& metrics, int width) {
    qsizetype fits = 1;
    while (fits < line.size() && metrics.horizontalAdvance(line.left(fits + 1)) <= width)
        ++fits;
    for (qsizetype i = fits; i > 0; --i) {
        if (kBreakAfter.contains(line[i - 1]) || line[i - 1] == QLatin1Char(' '))
            return i;
    }
    return fits;
}

QStringList wrap(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (metrics.horizontalAdvance(line) > width) {
            const qsizetype at = breakPoint(line, metrics, width);
            lines.append(line.left(at));
            line = line.mid(at);
        }
        lines.append(line);
    }
    return lines;
}

// Every line within the circle's width at its upper or lower edge, whichever is narrower.
bool fitsCircle(const QStringList& lines, const QFontMetrics& metrics, int diameter) {
    const double radius = diameter / 2.0;
    const double lineHeight = metrics.height();
    double top = radius - lines.size() * lineHeight / 2.0;
    for (const QString& line : lines) {
        const double offset = std::max(std::abs(top - radius), std::abs(top + lineHeight - radius));
        if (offset >= radius)
            return false;
        const double chord = 2.0 * std::sqrt(radius * radius - offset * offset);
        if (metrics.horizontalAdvance(line) > chord)
            return false;
        top += lineHeight;
    }
    return true;
}

} // namespace

FittedLabel fitIntoCircle(const QString& text, const QFont& font, int diameter) {
    QFont sized(font);
    const int largest = std::max(font.pixelSize(), kSmallestPixels);
    for (int pixels = largest; pixels >= kSmallestPixels; --pixels) {
        sized.setPixelSize(pixels);
        const QFontMetrics metrics(sized);
        // As wide as the circle first, then narrower, as the lines near its top and bottom
        // need it; else a smaller font.
        for (int width = diameter; width >= diameter / 2; width -= kWidthStep) {
            const QStringList lines = wrap(text, metrics, width);
            if (fitsCircle(lines, metrics, diameter))
                return {lines.join(QLatin1Char('\n')), pixels};
        }
    }
    sized.setPixelSize(kSmallestPixels);
    return {wrap(text, QFontMetrics(sized), diameter * 3 / 4).join(QLatin1Char('\n')),
            kSmallestPixels};
}

} // namespace rovan
