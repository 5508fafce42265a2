/*
 * Turns link health changes and redraws into the window's next step; stale_ records whether the
 * last redraw drew the dial grey.
 */
#include "ui/face_status.h"

namespace rovan {

FaceStatus::Step FaceStatus::healthChanged(LinkState state, bool hadFix) const {
    if (waitingTextShown(hadFix))
        return Step::ShowLinkText;
    if (state != LinkState::Fix && !stale_)
        return Step::RedrawGrey;
    return Step::Nothing;
}

bool FaceStatus::redrawn(LinkState state) {
    stale_ = state != LinkState::Fix;
    return stale_;
}

} // namespace rovan
