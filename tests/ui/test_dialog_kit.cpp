// The dialog kit: where a window goes when it is centred, the shared fonts, and how Enter
// treats its buttons.
#include "qt_printers.h"
#include "ui/dialog_kit.h"

#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>
#include <gtest/gtest.h>

namespace rovan {
namespace {

// Each row gives an area, a window size and the expected top-left. For example, 1280 − 338 = 942
// leaves 471 on each side, and 1024 − 218 = 806 leaves 403 above and below. An odd 941 splits into
// 470 on the left and 471 on the right.
TEST(DialogKit, CentredInAnArea) {
    struct Row {
        const char* legend;
        QRect area;
        QSize size;
        QPoint topLeft;
    };
    const Row rows[] = {
        {"even room on both sides", {0, 0, 1280, 1024}, {338, 218}, {471, 403}},
        {"an odd pixel goes right and down", {0, 0, 1280, 1024}, {339, 219}, {470, 402}},
        {"an odd area leaves it left and up", {0, 0, 1281, 1025}, {338, 218}, {472, 404}},
        {"a second screen to the right", {1920, 0, 1280, 1024}, {338, 218}, {2391, 403}},
        {"an area below a panel", {0, 32, 800, 568}, {516, 301}, {142, 165}},
        {"larger than the area: centred all the same", {0, 0, 400, 300}, {720, 391}, {-160, -46}},
        {"the whole area", {0, 0, 800, 600}, {800, 600}, {0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        // The odd area splits 1281 − 338 = 943 into 472 on the left and 471 on the right. A window
        // larger than its area gets equal negative room on both sides, so its top-left lies
        // outside the area.
        const QPoint topLeft = centredIn(r.area, r.size);
        EXPECT_EQ(topLeft, r.topLeft);
        // As much room on either side, give or take the odd pixel.
        const QRect placed(topLeft, r.size);
        // QRect::right() and bottom() are inclusive, so both sides are measured the same way. In
        // the oversized row both sides come out at −160.
        EXPECT_LE(std::abs((placed.left() - r.area.left()) - (r.area.right() - placed.right())), 1);
        EXPECT_LE(std::abs((placed.top() - r.area.top()) - (r.area.bottom() - placed.bottom())), 1);
    }
}

// The expected point comes from the window's own screen at run time, so the test holds on any
// screen size.
TEST(DialogKit, CentresAWindowOnItsScreen) {
    QDialog window;
    window.setFixedSize(339, 218);
    centreOnScreen(window);
    const QRect area = window.screen()->availableGeometry();
    EXPECT_EQ(window.pos(), centredIn(area, QSize(339, 218)));
}

TEST(DialogKit, ArialAtAPixelSize) {
    for (const bool bold : {false, true}) {
        const QFont font = bold ? arialBold(27) : arial(27);
        EXPECT_EQ(font.family(), QStringLiteral("Arial"));
        EXPECT_EQ(font.pixelSize(), 27);
        EXPECT_EQ(font.bold(), bold);
    }
    EXPECT_EQ(smallWindowFont().family(), QStringLiteral("MS Sans Serif"));
    // 8 points at 96 dpi is 8 × 96 / 72 ≈ 10.67, which rounds to 11 pixels.
    EXPECT_EQ(smallWindowFont().pixelSize(), 11) << "8 points at 96 dpi";
}

// Without an EnterKey argument a button is not auto-default, so Enter does not press it when it
// has focus. EnterKey::FocusedButton makes it auto-default. Text, geometry and parent come
// straight from the arguments.
TEST(DialogKit, EnterPressesAFocusedButtonOnlyWhenAskedTo) {
    QDialog dialog;
    QPushButton* touch = makeButton(&dialog, QStringLiteral("Löschen!"), QRect(8, 80, 75, 73));
    QPushButton* plain = makeButton(&dialog, QStringLiteral("Zurück"), QRect(384, 136, 75, 25),
                                    EnterKey::FocusedButton);
    EXPECT_EQ(touch->text(), QStringLiteral("Löschen!"));
    EXPECT_EQ(touch->geometry(), QRect(8, 80, 75, 73));
    EXPECT_EQ(touch->parent(), &dialog);
    EXPECT_FALSE(touch->autoDefault());
    EXPECT_TRUE(plain->autoDefault());
}

} // namespace
} // namespace rovan
