#include "cli/window_platform.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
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

// A connection to the X server `display` names, or null when it takes none (Qt would
// abort the program).
xcb_connection_t* connectDisplay(const char* display) {
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(connection) == 0)
        return connection;
    xcb_disconnect(connection);
    return nullptr;
}

void sayUnreachable(const char* display) {
    std::fprintf(stderr, "rovan: kein Bildschirm (DISPLAY=%s nicht erreichbar)\n",
                 display != nullptr ? display : "");
    std::fflush(stderr);
}

// The guard whose handler takes Qt's messages now. Qt's message handler is one function
// for the whole process, so the guard it stands for is too.
PlatformStartGuard* gStartGuard = nullptr;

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

void DisplayCheck::release() {
    if (connection_ != nullptr)
        xcb_disconnect(connection_);
    connection_ = nullptr;
}

bool prepareWindowPlatform(DisplayCheck& check) {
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
    if (platform != nullptr && std::string_view(platform).starts_with("xcb")) {
        check.release();
        check.connection_ = connectDisplay(display);
        if (check.connection_ == nullptr) {
            sayUnreachable(display);
            return false;
        }
    }
    if (!choice.warning.empty())
        std::fprintf(stderr, "%s\n", choice.warning.c_str());
    return true;
}

PlatformStartGuard::PlatformStartGuard() {
    gStartGuard = this;
    previous_ = qInstallMessageHandler(&PlatformStartGuard::handle);
    installed_ = true;
}

void PlatformStartGuard::release() {
    if (!installed_)
        return;
    qInstallMessageHandler(previous_);
    installed_ = false;
    gStartGuard = nullptr;
    const std::lock_guard lock(mutex_);
    for (const HeldMessage& message : held_)
        passOn(message);
    held_.clear();
}

void PlatformStartGuard::handle(QtMsgType type, const QMessageLogContext& context,
                                const QString& text) {
    PlatformStartGuard* guard = gStartGuard;
    if (guard == nullptr)
        return;
    if (type == QtFatalMsg)
        guard->fail(text);
    const std::lock_guard lock(guard->mutex_);
    guard->held_.push_back({type, context.file != nullptr ? context.file : "", context.line,
                            context.function != nullptr ? context.function : "",
                            context.category != nullptr ? context.category : "",
                            text.toStdString()});
}

void PlatformStartGuard::fail(const QString& text) {
    // Qt gives up on its platform; the display the check reached has gone since.
    const char* display = std::getenv("DISPLAY");
    if (xcb_connection_t* connection = connectDisplay(display)) {
        // Another server answers there now, or the platform failed for a reason of its
        // own: Qt's words say which.
        xcb_disconnect(connection);
        {
            const std::lock_guard lock(mutex_);
            for (const HeldMessage& message : held_)
                passOn(message);
        }
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    sayUnreachable(display);
    // Qt's state is half made: end here, as the display check would have.
    std::_Exit(2);
}

void PlatformStartGuard::passOn(const HeldMessage& message) const {
    const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                     message.category.c_str());
    const QString text = QString::fromStdString(message.text);
    if (previous_ != nullptr)
        previous_(message.type, context, text);
    else
        std::fprintf(stderr, "%s\n",
                     qFormatLogMessage(message.type, context, text).toLocal8Bit().constData());
}

} // namespace rovan
