#pragma once

#include <QString>

namespace rovan {

// Where a failure reaches the driver.
enum class ErrorOutlet {
    Nowhere, // said already in this run of failures
    Stderr,  // on standard error only
    Box,     // in a message box that does not block, and whole on standard error
};

// Failures of one source that may fail over and over (a list file that cannot be written, a
// track that cannot be played, the settings written while driving): a message goes to
// `first` once per run of failures, and to `again` each time it comes back. A success of
// the source, or another message, ends the run. Qt Core only.
class ErrorRun {
public:
    // A box once, then nothing: the list files.
    ErrorRun() = default;
    ErrorRun(ErrorOutlet first, ErrorOutlet again) : first_(first), again_(again) {}

    // An attempt of the source begins; the previous one worked if it reported no failure.
    void attempt();
    // The source worked.
    void succeeded() { shown_.clear(); }
    // A failure: where `message` goes.
    ErrorOutlet failed(const QString& message);

private:
    ErrorOutlet first_ = ErrorOutlet::Box;
    ErrorOutlet again_ = ErrorOutlet::Nowhere;
    QString shown_;
    bool attemptOpen_ = false;
};

// The settings write of a close failed.
struct FailedClose {
    bool windowCloses; // false: the window stays open and keeps receiving
    ErrorOutlet outlet;
    int exitCode; // of the program, once the window has closed
};
// "&Beenden": the box, and the window stays open so the drive is not lost. A signal
// (SIGTERM, SIGINT, SIGHUP): nobody may be there to answer a box, so the reason goes to
// standard error and the program ends with status 1.
// (When Qt ends the program without a close, the display server has gone: a failed write
// on the way out goes to standard error.)
FailedClose settingsWriteFailedAtClose(bool onSignal);

// Standard error: `message` as one line "rovan: <message>" (the settings' messages).
void logMessage(const QString& message);
// Standard error: `text` whole, each paragraph one line "rovan: ..." (box_text.h).
void logError(const QString& text);

} // namespace rovan
