/*
 * Checks placeOnScreen, which keeps a stored window position while the window's centre lies on
 * some screen and otherwise moves the window into the primary screen. When the window does not
 * fit, it is pinned to the primary screen's left or top edge. The table covers monitors on either
 * side, missing monitors, a primary screen away from the origin and positions at the integer
 * limits.
 */
#include "settings/screen_placement.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

using rovan::placeOnScreen;

TEST(ScreenPlacement, StoredPositionIsKeptOnAScreenAndMovedBackOtherwise) {
    // Every row uses this window size, so the far clamp limits on the primary screen are
    // 1920-190=1730 and 1080-190=890.
    const QSize window(190, 190);
    const QRect primary(0, 0, 1920, 1080);
    const QRect leftOfPrimary(-1280, 0, 1280, 1024);
    const QRect rightOfPrimary(1920, 0, 1024, 768);
    struct Row {
        const char* legend;
        QPoint stored;
        QList<QRect> screens;
        QRect primary;
        QPoint expected;
    };
    // In the gap row, the centre (2095, 995) lies outside both screens, so (2000, 900) is clamped
    // into the primary screen and becomes (1730, 890).
    const Row rows[] = {
        {"default position", {50, 10}, {primary}, primary, {50, 10}},
        {"on the monitor left of the primary",
         {-1200, 700},
         {primary, leftOfPrimary},
         primary,
         {-1200, 700}},
        {"half over the right edge, centre still on", {1800, 500}, {primary}, primary, {1800, 500}},
        {"right monitor gone", {2500, 300}, {primary}, primary, {1920 - 190, 300}},
        {"left monitor gone", {-1200, 700}, {primary}, primary, {0, 700}},
        {"absurd negative", {-30000, -30000}, {primary}, primary, {0, 0}},
        {"absurd large", {2000000, 2000000}, {primary}, primary, {1920 - 190, 1080 - 190}},
        // Near the integer limits the window's far corner would overflow.
        {"top near the integer limit", {0, 2147483600}, {primary}, primary, {0, 1080 - 190}},
        {"left at the integer limit",
         {2147483647, 2147483647},
         {primary},
         primary,
         {1920 - 190, 1080 - 190}},
        {"at the lowest integer", {-2147483647 - 1, -2147483647 - 1}, {primary}, primary, {0, 0}},
        {"centre in the gap below a smaller monitor",
         {2000, 900},
         {primary, rightOfPrimary},
         primary,
         {1920 - 190, 890}},
        {"primary that does not start at 0",
         {10, 10},
         {rightOfPrimary},
         rightOfPrimary,
         {1920, 10}},
        {"screen smaller than the window",
         {500, 500},
         {QRect(0, 0, 100, 100)},
         QRect(0, 0, 100, 100),
         {0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(placeOnScreen(r.stored, window, r.screens, r.primary), r.expected);
    }
}
