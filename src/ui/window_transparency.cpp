#include "ui/window_transparency.h"

#include "ui/transparency_alpha.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

namespace rovan {

namespace {

// Sends what Qt has queued for the X server now. Qt's X11 connection is otherwise flushed
// only when the event loop handles an X event: under the GLib event loop a window that
// changes only from a timer (the about box's fade) reached the display about once a second.
void flushX11() {
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && x11->connection() != nullptr)
        xcb_flush(x11->connection());
}

} // namespace

bool SetWindowTransparency(QWidget& window, int percent) {
    constexpr double kOpaqueAlpha = 255.0;
    const double opacity = TransparencyAlpha(percent) / kOpaqueAlpha;
    window.setWindowOpacity(opacity);
    flushX11();
    return qFuzzyCompare(window.windowOpacity(), opacity);
}

} // namespace rovan
