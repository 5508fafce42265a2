#include "app/window_platform.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace rovan {

namespace {

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

constexpr const char* kNoDisplay = "rovan: kein Bildschirm (DISPLAY/WAYLAND_DISPLAY nicht gesetzt)";

} // namespace

WindowPlatform chooseWindowPlatform(const char* qpaPlatform, const char* display,
                                    const char* waylandDisplay) {
    WindowPlatform choice;
    if (isSet(qpaPlatform)) {
        // Only the two desktop platforms need a display; offscreen, vnc, eglfs... do not.
        const std::string_view name(qpaPlatform);
        if ((name.starts_with("xcb") && !isSet(display)) ||
            (name.starts_with("wayland") && !isSet(waylandDisplay)))
            choice.error = kNoDisplay;
        return choice;
    }
    if (isSet(display)) {
        choice.platform = "xcb";
    } else if (isSet(waylandDisplay)) {
        choice.warning = "rovan: no X display (DISPLAY) for XWayland: on Wayland the window can "
                         "neither place itself nor stay on top";
    } else {
        choice.error = kNoDisplay;
    }
    return choice;
}

bool prepareWindowPlatform() {
    const WindowPlatform choice = chooseWindowPlatform(
        std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    if (!choice.error.empty()) {
        std::fprintf(stderr, "%s\n", choice.error.c_str());
        return false;
    }
    if (!choice.warning.empty())
        std::fprintf(stderr, "%s\n", choice.warning.c_str());
    if (!choice.platform.empty())
        ::setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    return true;
}

} // namespace rovan
