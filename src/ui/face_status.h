#pragma once

#include "link/link_health.h"

namespace rovan {

// How the instrument shows the receiver link. Until the link's first fix the waiting label
// says what the link is doing, and the face stays hidden behind it. The first fix uncovers
// the dial for good: from then on it shows the values of the last fix, in grey while the
// link has no fix, so a frozen value never passes for a live one. Qt Core only; the window
// turns its answers into the label, the redraw and the paint box.
class FaceStatus {
public:
    // What the window does when the link's health changes.
    enum class Step {
        ShowLinkText, // before the first fix: the label shows the link's text
        RedrawGrey,   // the fix is gone and the dial is still in colour: redraw it now
        Nothing,      // grey already; or a fix, which the redraw of its block draws in colour
    };

    // The link's health is now `state`; `hadFix`: the link has had a fix.
    Step healthChanged(LinkState state, bool hadFix) const;

    // A redraw of the face while the link is in `state`: whether the dial is drawn grey.
    bool redrawn(LinkState state);
    // Whether the last redraw drew the dial grey.
    bool stale() const { return stale_; }

    // Whether the waiting label is shown (and a port chosen in the menu shows its text there).
    static bool waitingTextShown(bool hadFix) { return !hadFix; }

private:
    bool stale_ = false;
};

} // namespace rovan
