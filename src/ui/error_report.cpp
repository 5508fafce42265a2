/*
 * Routes failure messages: ErrorRun keeps the last shown message and an open-attempt flag, so
 * attempt() twice without failed() between clears shown_.
 */
#include "ui/error_report.h"

#include "ui/box_text.h"

#include <cstdio>

namespace rovan {

void ErrorRun::attempt() {
    if (attemptOpen_)
        succeeded();
    attemptOpen_ = true;
}

ErrorOutlet ErrorRun::failed(const QString& message) {
    attemptOpen_ = false;
    // The same message again goes to again_; a different one replaces shown_ and goes to first_.
    if (message == shown_)
        return again_;
    shown_ = message;
    return first_;
}

FailedClose settingsWriteFailedAtClose(bool onSignal) {
    if (onSignal)
        return {true, ErrorOutlet::Stderr, 1};
    return {false, ErrorOutlet::Box, 0};
}

void logMessage(const QString& message) {
    std::fprintf(stderr, "rovan: %s\n", message.toLocal8Bit().constData());
}

void logError(const QString& text) {
    std::fputs(logText(text).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace rovan
