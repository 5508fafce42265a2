#pragma once

#include <cstddef>
#include <vector>

namespace rovan {

// Keeping the instrument above every other window: when its timer brings it back to the top
// (the about box comes up with it), and which of the program's windows are raised again
// after it. Each redraw of the face raises it too. Qt Core only: the window lists its
// top-level windows as the rule sees them and raises the ones named.
class KeepOnTop {
public:
    // The first return to the top after two minutes, then every ten.
    static constexpr int kFirstMs = 120000;
    static constexpr int kEveryMs = 600000;

    // The timer's interval now.
    int intervalMs() const { return fired_ ? kEveryMs : kFirstMs; }
    // The timer fired.
    void fired() { fired_ = true; }

    // One of the program's top-level windows.
    struct Window {
        bool instrument = false; // the instrument itself
        bool visible = false;
        bool staysOnTop = false;  // stays on top by itself (place dialog, about box, error box)
        bool activeModal = false; // the modal window in front (the touch menu, a log window)
        bool activePopup = false; // an open popup menu
    };

    // The windows raised, in order: the instrument, then every other visible window that
    // stays on top by itself (on other systems they are owned by the instrument and stay
    // above it), then the modal window in front, then the open popup menu. Nothing while
    // the instrument is not on screen.
    static std::vector<std::size_t> raiseOrder(const std::vector<Window>& windows);

private:
    bool fired_ = false;
};

} // namespace rovan
