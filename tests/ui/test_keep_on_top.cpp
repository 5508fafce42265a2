// Keeping the instrument on top, as tables: the timer's intervals, and which of the
// program's windows are raised after it, in which order.
#include "ui/keep_on_top.h"

#include <gtest/gtest.h>
#include <vector>

namespace rovan {
namespace {

// The interval starts at 120000 ms; the first fired() moves it to 600000 ms, and each later
// fired() leaves it there, so only the first call changes it.
TEST(KeepOnTop, FirstAfterTwoMinutesThenEveryTen) {
    KeepOnTop rule;
    EXPECT_EQ(rule.intervalMs(), 120000);
    rule.fired();
    EXPECT_EQ(rule.intervalMs(), 600000);
    rule.fired();
    EXPECT_EQ(rule.intervalMs(), 600000);
}

using W = KeepOnTop::Window;

TEST(KeepOnTop, TheInstrumentFirstThenWhatBelongsAboveIt) {
    struct Case {
        const char* what;
        std::vector<W> windows;
        std::vector<std::size_t> raised;
    };
    // Each Window is five flags given in order; a hidden variant differs from its shown one only
    // in the second flag, and the place dialog differs from the instrument only in the first.
    const W instrument{true, true, true, false, false};
    const W hiddenInstrument{true, false, true, false, false};
    const W placeDialog{false, true, true, false, false}; // stays on top by itself
    const W hiddenPlaceDialog{false, false, true, false, false};
    const W chart{false, true, false, false, false}; // a plain window
    const W touchMenu{false, true, false, true, false};
    const W popupMenu{false, true, false, false, true};
    const W modalErrorBox{false, true, true, true, false};
    // Each raised entry is an index into that case's windows, in the order raiseOrder must return
    // them; an index may repeat, as 1 does in {0, 1, 2, 1}.
    const std::vector<Case> cases = {
        {"alone", {instrument}, {0}},
        {"not on screen: nothing", {hiddenInstrument, placeDialog, touchMenu}, {}},
        {"no instrument: nothing", {placeDialog}, {}},
        {"the place dialog above it, a plain window below",
         {chart, instrument, placeDialog},
         {1, 2}},
        {"a hidden window stays where it is", {instrument, hiddenPlaceDialog}, {0}},
        {"a modal window last, above the windows that stay on top",
         {instrument, touchMenu, placeDialog},
         {0, 2, 1}},
        {"an open popup menu after the modal window",
         {popupMenu, instrument, touchMenu},
         {1, 2, 0}},
        {"a modal window that stays on top comes up twice, last as the modal one",
         {instrument, modalErrorBox, placeDialog},
         {0, 1, 2, 1}},
    };
    // The case's description follows each failed comparison, so a mismatch names its case.
    for (const Case& c : cases)
        EXPECT_EQ(KeepOnTop::raiseOrder(c.windows), c.raised) << c.what;
}

} // namespace
} // namespace rovan
