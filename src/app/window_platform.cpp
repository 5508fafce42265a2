#include "app/window_platform.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <xcb/xcb.h>

namespace rovan {

namespace {

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

constexpr const char* kNoDisplay = "rovan: kein Bildschirm (DISPLAY/WAYLAND_DISPLAY nicht gesetzt)";

// Whether the X server `display` names takes a connection (Qt would abort the program).
bool displayAnswers(const char* display) {
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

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
    if (!choice.platform.empty())
        ::setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    // The face goes to the X server once a second. Through shared memory Qt asks the server,
    // before each repaint, whether it has finished with the last image: a round trip that
    // wakes the program twice more every second. The 130 kB sent over the connection need
    // no answer. A value the user set is kept.
    ::setenv("QT_XCB_NO_MITSHM", "1", 0);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    if (platform != nullptr && std::string_view(platform).starts_with("xcb") &&
        !displayAnswers(display)) {
        std::fprintf(stderr, "rovan: kein Bildschirm (DISPLAY=%s nicht erreichbar)\n",
                     display != nullptr ? display : "");
        return false;
    }
    if (!choice.warning.empty())
        std::fprintf(stderr, "%s\n", choice.warning.c_str());
    return true;
}

} // namespace rovan
