#pragma once

#include <QtGlobal>
#include <mutex>
#include <string>
#include <vector>

struct xcb_connection_t;
class QMessageLogContext;
class QString;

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

// The connection of the display check, kept until Qt has made its own. An X server resets
// itself when its last client leaves and drops the clients that connect meanwhile: were the
// check's connection closed before Qt connects, a server with no other client would reset
// under Qt's connection.
class DisplayCheck {
public:
    DisplayCheck() = default;
    ~DisplayCheck() { release(); }
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // Closes the check's connection (once Qt holds its own).
    void release();

private:
    friend bool prepareWindowPlatform(DisplayCheck& check);
    xcb_connection_t* connection_ = nullptr;
};

// Chooses from the environment, sets QT_QPA_PLATFORM and prints the warning; returns false
// (after printing the error) when there is no display for the window. On X11 `check` keeps
// the check's connection.
bool prepareWindowPlatform(DisplayCheck& check);

// Held while the application object is made. Should Qt's platform fail to start (the X
// server went away since the check), the program ends as it does for a display that does
// not answer: "rovan: kein Bildschirm (DISPLAY=... nicht erreichbar)" and status 2, instead
// of Qt's abort. Qt's messages meanwhile are held back and passed on at release(), so a
// start that fails says only that; when the display answers again all the same (another
// server took its place), Qt's own messages are printed before the program ends with 2.
class PlatformStartGuard {
public:
    PlatformStartGuard();
    ~PlatformStartGuard() { release(); }
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

    // The platform has started: Qt's messages go their usual way again.
    void release();

private:
    struct HeldMessage {
        QtMsgType type;
        std::string file;
        int line;
        std::string function;
        std::string category;
        std::string text;
    };
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    [[noreturn]] void fail(const QString& text);
    void passOn(const HeldMessage& message) const;

    QtMessageHandler previous_ = nullptr;
    bool installed_ = false;
    std::mutex mutex_;
    std::vector<HeldMessage> held_;
};

} // namespace rovan
