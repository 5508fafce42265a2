// The night palette's colours: every figure readable against what is behind it (3:1), and
// nothing brighter than a quarter of the day face's yellow.
#include "ui/night_look.h"

#include <QColor>
#include <QPalette>
#include <gtest/gtest.h>

namespace rovan {
namespace {

// What the accessibility guidelines give for known pairs.
TEST(NightLook, LuminanceAndContrastAsDisplaysShowThem) {
    // Black has a relative luminance of exactly zero, so an exact double comparison holds. White
    // and pure red pass through the channel linearisation and are checked within 1e-9. Pure red at
    // 0.2126 isolates the red channel's weight in the sum.
    EXPECT_DOUBLE_EQ(relativeLuminance(QColor(0, 0, 0)), 0.0);
    EXPECT_NEAR(relativeLuminance(QColor(255, 255, 255)), 1.0, 1e-9);
    EXPECT_NEAR(relativeLuminance(QColor(255, 0, 0)), 0.2126, 1e-9);
    // Black on white gives (1.0 + 0.05) / (0.0 + 0.05) = 21. The swapped call must give the same
    // 21, so the order of the arguments must not change the ratio.
    EXPECT_NEAR(contrastRatio(QColor(0, 0, 0), QColor(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(255, 255, 255), QColor(0, 0, 0)), 21.0, 1e-9);
    // A mid-grey of 118 on white lands near 4.54. The 0.01 tolerance covers the rounding of that
    // two-decimal figure.
    EXPECT_NEAR(contrastRatio(QColor(118, 118, 118), QColor(255, 255, 255)), 4.54, 0.01);
}

// Each pair is figure first, then what lies behind it. The limit sign is the one inverted pair:
// its figure is drawn in the background colour on the line colour.
TEST(NightLook, EveryFigureKeepsThreeToOneAgainstWhatIsBehindIt) {
    // The widget palette's role colours supply the window, button, list and highlight pairs. The
    // Inactive group is included, so text in an unfocused window must stay readable too.
    const QPalette widgets = nightWidgetPalette();
    struct Pair {
        const char* what;
        QColor figure;
        QColor behind;
    };
    const Pair pairs[] = {
        {"face figures on the dial", night::kFigures, night::kBackground},
        {"stale speed on the dial", night::kStale, night::kBackground},
        {"red on the dial", night::kRed, night::kBackground},
        {"hour marks on the dial", night::kMarks, night::kBackground},
        {"needle tip and bar on the dial", night::kLines, night::kBackground},
        {"clock hands on the dial", night::kHands, night::kBackground},
        {"limit in its sign", night::kBackground, night::kLines},
        {"chart speed on black", night::kBlue, night::kBackground},
        {"keyboard's pending character", night::kRed, night::kWindow},
        {"texts of a window", widgets.color(QPalette::WindowText),
         widgets.color(QPalette::Window)},
        {"button captions", widgets.color(QPalette::ButtonText), widgets.color(QPalette::Button)},
        {"list and field texts", widgets.color(QPalette::Text), widgets.color(QPalette::Base)},
        {"a chosen row", widgets.color(QPalette::HighlightedText),
         widgets.color(QPalette::Highlight)},
        {"inactive window texts", widgets.color(QPalette::Inactive, QPalette::WindowText),
         widgets.color(QPalette::Inactive, QPalette::Window)},
    };
    // The pair's description is streamed into the failure message, so a failing pair is named
    // rather than only its numbers.
    for (const Pair& p : pairs)
        EXPECT_GE(contrastRatio(p.figure, p.behind), 3.0) << p.what;
}

// Pure yellow's luminance is 0.2126 + 0.7152 = 0.9278, so the bound is about 0.232 for every
// colour checked below.
TEST(NightLook, NoNightColourIsBrighterThanAQuarterOfTheDayFace) {
    const double dayYellow = relativeLuminance(QColor(255, 255, 0));
    const QPalette widgets = nightWidgetPalette();
    // This list also holds kButton, kRingFilled and kHighlight, which no contrast pair checks.
    QList<QColor> colours = {night::kBackground, night::kWindow, night::kButton, night::kFigures,
                             night::kRed,        night::kMarks,  night::kLines,  night::kHands,
                             night::kStale,      night::kBlue,   night::kRingFilled,
                             night::kHighlight};
    // Every group and role of the widget palette is added as well, so a role no pair covers still
    // has to stay dim.
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            // NoRole names no colour and is skipped.
            if (role != QPalette::NoRole)
                colours.append(widgets.color(static_cast<QPalette::ColorGroup>(group),
                                             static_cast<QPalette::ColorRole>(role)));
        }
    }
    // name() gives the colour as #rrggbb text, so a failure shows which colour is too bright.
    for (const QColor& c : colours)
        EXPECT_LE(relativeLuminance(c), dayYellow / 4) << c.name().toStdString();
}

} // namespace
} // namespace rovan
