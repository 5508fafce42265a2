// Where a failure reaches the driver, as tables: a box once per run of the same failure,
// standard error where nobody may be there to answer a box.
#include "ui/error_report.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace rovan {
namespace {

using O = ErrorOutlet;

struct Event {
    enum Kind { Attempt, Success, Failure } kind;
    const char* message; // of a failure
    O outlet;            // of a failure
};

struct RunCase {
    const char* what;
    O first;
    O again;
    std::vector<Event> events;
};

TEST(ErrorRun, OneReportPerRunOfTheSameFailure) {
    const std::vector<RunCase> cases = {
        // The list files: a box once, then nothing until the run ends.
        {"the same failure again and again",
         O::Box,
         O::Nowhere,
         {{Event::Failure, "voll", O::Box},
          {Event::Failure, "voll", O::Nowhere},
          {Event::Failure, "voll", O::Nowhere}}},
        {"another message is a new run",
         O::Box,
         O::Nowhere,
         {{Event::Failure, "voll", O::Box},
          {Event::Failure, "gesperrt", O::Box},
          {Event::Failure, "voll", O::Box}}},
        {"a success ends the run",
         O::Box,
         O::Nowhere,
         {{Event::Failure, "voll", O::Box},
          {Event::Success, "", O::Nowhere},
          {Event::Failure, "voll", O::Box}}},
        // A list reports only its failures: an attempt that reported none worked.
        {"an attempt without a failure ends the run",
         O::Box,
         O::Nowhere,
         {{Event::Attempt, "", O::Nowhere},
          {Event::Failure, "voll", O::Box},
          {Event::Attempt, "", O::Nowhere},
          {Event::Failure, "voll", O::Nowhere},
          {Event::Attempt, "", O::Nowhere},
          {Event::Attempt, "", O::Nowhere},
          {Event::Failure, "voll", O::Box}}},
        // Playback: each failed track is said on standard error, the box once per run.
        {"a repeat on standard error",
         O::Box,
         O::Stderr,
         {{Event::Failure, "a.mp3", O::Box},
          {Event::Failure, "a.mp3", O::Stderr},
          {Event::Failure, "b.mp3", O::Box},
          {Event::Success, "", O::Nowhere},
          {Event::Failure, "b.mp3", O::Box}}},
        // The settings written while driving: standard error once per run, never a box.
        {"the writes while driving",
         O::Stderr,
         O::Nowhere,
         {{Event::Failure, "voll", O::Stderr},
          {Event::Failure, "voll", O::Nowhere},
          {Event::Success, "", O::Nowhere},
          {Event::Failure, "voll", O::Stderr}}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorRun run(c.first, c.again);
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            if (e.kind == Event::Attempt)
                run.attempt();
            else if (e.kind == Event::Success)
                run.succeeded();
            else
                EXPECT_EQ(run.failed(QString::fromUtf8(e.message)), e.outlet) << "event " << i;
        }
    }
    EXPECT_EQ(ErrorRun().failed(QStringLiteral("x")), O::Box) << "a box once by default";
}

// The settings write of a close failed: "&Beenden" shows the box and the window stays open
// (the drive is not lost); a signal closes anyway, said on standard error, status 1.
TEST(FailedClose, ABoxForTheDriverStandardErrorAtASignal) {
    const FailedClose quit = settingsWriteFailedAtClose(false);
    EXPECT_FALSE(quit.windowCloses);
    EXPECT_EQ(quit.outlet, O::Box);
    const FailedClose signal = settingsWriteFailedAtClose(true);
    EXPECT_TRUE(signal.windowCloses);
    EXPECT_EQ(signal.outlet, O::Stderr);
    EXPECT_EQ(signal.exitCode, 1);
}

} // namespace
} // namespace rovan
