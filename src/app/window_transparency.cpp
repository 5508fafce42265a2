/*
 * Turns a transparency percentage into a window opacity between 0 and 1 and reports whether the
 * window system kept the value it was given.
 */
#include "app/window_transparency.h"

#include "display/transparency_alpha.h"

#include <QWidget>

namespace rovan {

bool SetWindowTransparency(QWidget& window, int percent) {
    constexpr double kOpaqueAlpha = 255.0;
    const double opacity = TransparencyAlpha(percent) / kOpaqueAlpha;
    window.setWindowOpacity(opacity);
    return qFuzzyCompare(window.windowOpacity(), opacity);
}

} // namespace rovan
