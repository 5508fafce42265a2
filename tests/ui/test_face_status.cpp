// What the face shows of the receiver link, as tables: the waiting text until the first
// fix, then the dial, grey while the link has no fix.
#include "ui/face_status.h"

#include <gtest/gtest.h>
#include <vector>

namespace rovan {
namespace {

using Step = FaceStatus::Step;

const std::vector<LinkState> kAllStates = {LinkState::Waiting, LinkState::Unopenable,
                                           LinkState::Silent, LinkState::NoFix, LinkState::Fix};

TEST(FaceStatus, BeforeTheFirstFixTheLabelSaysWhatTheLinkDoes) {
    for (const LinkState state : kAllStates) {
        FaceStatus status;
        EXPECT_EQ(status.healthChanged(state, false), Step::ShowLinkText)
            << static_cast<int>(state);
    }
    EXPECT_TRUE(FaceStatus::waitingTextShown(false));
    EXPECT_FALSE(FaceStatus::waitingTextShown(true)) << "the label does not come back";
}

TEST(FaceStatus, OnlyAFixIsDrawnInColour) {
    for (const LinkState state : kAllStates) {
        FaceStatus status;
        EXPECT_EQ(status.redrawn(state), state != LinkState::Fix) << static_cast<int>(state);
        EXPECT_EQ(status.stale(), state != LinkState::Fix) << static_cast<int>(state);
    }
}

// After the first fix: a change of health, and the redraws of blocks that bring fixes.
TEST(FaceStatus, TheFaceTurnsGreyOnceWhenTheFixIsGoneAndItsColoursComeBackWithTheNextFix) {
    struct Event {
        bool redraw;     // a redraw; else a change of the link's health
        LinkState state; // the link's state then
        Step step;       // of a change of health
        bool stale;      // after the event
    };
    const std::vector<Event> events = {
        {true, LinkState::Fix, Step::Nothing, false},      // the first fix, in colour
        {false, LinkState::Fix, Step::Nothing, false},     // the link says so too
        {false, LinkState::NoFix, Step::RedrawGrey, true}, // the fix is gone: grey now
        {false, LinkState::Silent, Step::Nothing, true},   // grey already
        {false, LinkState::Unopenable, Step::Nothing, true},
        {false, LinkState::Fix, Step::Nothing, true}, // the redraw of its block draws it
        {true, LinkState::Fix, Step::Nothing, false},
        {false, LinkState::Waiting, Step::RedrawGrey, true}, // another port chosen
        {true, LinkState::Waiting, Step::Nothing, true},     // a redraw keeps it grey
        {false, LinkState::NoFix, Step::Nothing, true},
    };
    FaceStatus status;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        if (e.redraw) {
            status.redrawn(e.state);
        } else {
            const Step step = status.healthChanged(e.state, true);
            EXPECT_EQ(step, e.step) << "event " << i;
            if (step == Step::RedrawGrey)
                status.redrawn(e.state); // the window redraws at once
        }
        EXPECT_EQ(status.stale(), e.stale) << "event " << i;
    }
}

} // namespace
} // namespace rovan
