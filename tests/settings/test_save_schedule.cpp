// When the settings are written while driving, as a table of steps: a changed total is due
// one interval after its first change since the last write.
#include "settings/save_schedule.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace rovan {
namespace {

// One step of a case: a kind of call on the schedule, its arguments and the nextWriteDue value
// expected once the step has run.
struct Step {
    enum Kind { Change, Written, Cancel } kind;
    double totalKm;
    // Time of a Change step in milliseconds; Written and Cancel steps do not use it, and Cancel
    // does not use totalKm either.
    int64_t at;
    std::optional<int64_t> due; // after the step
};

// Each case starts on a fresh schedule, so the steps of one case never carry into the next.
TEST(SaveSchedule, AChangedTotalIsDueOneIntervalAfterItsFirstChange) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"standing still writes nothing",
         {{Step::Change, 100.0, 0, std::nullopt}, {Step::Change, 100.0, 5000, std::nullopt}}},
        {"driving: due one interval after the first change, later changes keep it",
         {{Step::Change, 100.1, 1000, 61000},
          {Step::Change, 100.2, 2000, 61000},
          {Step::Change, 100.9, 60000, 61000}}},
        {"written: nothing due until the next change",
         {{Step::Change, 100.1, 1000, 61000},
          {Step::Written, 100.1, 61000, std::nullopt},
          {Step::Change, 100.1, 62000, std::nullopt},
          {Step::Change, 100.2, 70000, 130000}}},
        {"a change after the write is due one interval after it",
         {{Step::Change, 100.1, 1000, 61000},
          {Step::Written, 100.1, 61000, std::nullopt},
          {Step::Change, 100.3, 61500, 121500}}},
        {"the close ends the wait; a total still unwritten is due after its next step",
         {{Step::Change, 100.1, 1000, 61000},
          {Step::Cancel, 0.0, 2000, std::nullopt},
          {Step::Change, 100.1, 3000, 63000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An interval of 60000 ms and a last written total of 100.0: a change to 100.1 at 1000 is
        // due at 61000, and a change back to 100.0 leaves nothing due.
        SaveSchedule schedule(60000, 100.0);
        EXPECT_EQ(schedule.nextWriteDue(), std::nullopt);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            switch (s.kind) {
            case Step::Change:
                schedule.totalChanged(s.totalKm, s.at);
                break;
            case Step::Written:
                // Marks the given total as written; afterwards only a total that differs from it
                // makes a write due again, so 100.1 at 62000 stays nullopt.
                schedule.written(s.totalKm);
                break;
            case Step::Cancel:
                schedule.cancel();
                break;
            }
            // Checked after every step, not only at the end, so a step that sets a due time which
            // a later step happens to restore is still caught.
            EXPECT_EQ(schedule.nextWriteDue(), s.due) << "step " << i;
        }
    }
}

TEST(SaveSchedule, TheIntervalIsAMinuteUnlessShortened) {
    EXPECT_EQ(SaveSchedule().intervalMs(), 60000);
    SaveSchedule shortened(100);
    shortened.totalChanged(0.1, 5);
    // The shortened interval of 100 ms counts from the change at 5, which gives 105.
    EXPECT_EQ(shortened.nextWriteDue(), 105);
}

} // namespace
} // namespace rovan
