/*
 * Measures colours by luminance and contrast, builds the night palette of the standard widgets,
 * and switches the application between that palette and the one it had by day. The day palette is
 * saved in a function-local optional at the first switch to night and restored from there.
 * Switching to night twice therefore never saves the night palette as the day one, and a switch to
 * day before any switch to night leaves the application palette as it is.
 */
#include "ui/night_look.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

namespace rovan {

namespace {

// Undoes the sRGB transfer curve of one channel in 0 ... 1. For 0.5 it gives ((0.5 + 0.055) /
// 1.055)^2.4, about 0.214, while values up to 0.04045 fall on the straight segment.
double linearChannel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The application's palette before the first switch to night.
std::optional<QPalette>& dayPalette() {
    static std::optional<QPalette> palette;
    return palette;
}

} // namespace

double relativeLuminance(const QColor& colour) {
    return 0.2126 * linearChannel(colour.redF()) + 0.7152 * linearChannel(colour.greenF()) +
           0.0722 * linearChannel(colour.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The 0.05 keeps the ratio finite for black: black against white gives (1 + 0.05) / (0 + 0.05)
    // = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette nightWidgetPalette() {
    using namespace night;
    QPalette p;
    const QColor disabledText(110, 55, 10);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Active and inactive windows look alike; only disabled widgets get the darker text.
        const bool enabled = group != QPalette::Disabled;
        const QColor text = enabled ? kFigures : disabledText;
        p.setColor(group, QPalette::Window, kWindow);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, kBackground);
        p.setColor(group, QPalette::AlternateBase, kWindow);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::PlaceholderText, disabledText);
        p.setColor(group, QPalette::Button, kButton);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, kRed);
        p.setColor(group, QPalette::Highlight, kHighlight);
        p.setColor(group, QPalette::HighlightedText, text);
        p.setColor(group, QPalette::ToolTipBase, kWindow);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::Link, text);
        p.setColor(group, QPalette::LinkVisited, text);
        // The shades the style draws frames and bevels with.
        p.setColor(group, QPalette::Light, QColor(60, 60, 60));
        p.setColor(group, QPalette::Midlight, QColor(50, 50, 50));
        p.setColor(group, QPalette::Mid, QColor(30, 30, 30));
        p.setColor(group, QPalette::Dark, QColor(16, 16, 16));
        p.setColor(group, QPalette::Shadow, kBackground);
    }
    return p;
}

void setOwnColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette own = widget.palette();
    own.setColor(role, colour);
    widget.setPalette(own);
}

void showApplicationPalette(Palette palette) {
    std::optional<QPalette>& day = dayPalette();
    if (palette == Palette::Night) {
        if (!day)
            day = QApplication::palette();
        QApplication::setPalette(nightWidgetPalette());
    } else if (day) {
        QApplication::setPalette(*day);
    }
}

} // namespace rovan
