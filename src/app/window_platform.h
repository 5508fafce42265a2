#pragma once

#include <string>

namespace rovan {

// Qt's window system for the instrument window, chosen before the application object
// exists (Qt aborts the program when its platform cannot start).
struct WindowPlatform {
    std::string platform; // to put into QT_QPA_PLATFORM; empty: leave it as it is
    std::string warning;  // to tell the user, the window still opens
    std::string error;    // the window cannot open: tell the user and end with status 2
};

// The window must place itself and stay on top, which Wayland forbids, so it runs on X11
// (xcb), on a Wayland desktop through XWayland. A platform the user set is kept. Null or
// empty arguments count as unset.
WindowPlatform chooseWindowPlatform(const char* qpaPlatform, const char* display,
                                    const char* waylandDisplay);

// Chooses from the environment, sets QT_QPA_PLATFORM and prints the warning; returns false
// (after printing the error) when there is no display for the window.
bool prepareWindowPlatform();

} // namespace rovan
