#pragma once

class QWidget;

namespace rovan {

// Gives `window` one constant opacity for the whole window: the alpha of `percent`
// (0 = opaque), sent to the X server at once (so each step of a fade reaches the display).
// Without a compositor the window stays opaque; nothing is reported.
// Returns whether the opacity was set.
bool SetWindowTransparency(QWidget& window, int percent);

} // namespace rovan
