// The rule that cuts fixes into drives: where they start and end, what they add up to.
#include "trip/drive_rule.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace rovan {
namespace {

// Instants in milliseconds from the start of a Script, which begins at zero, so the first fix is
// at 1 s.
constexpr std::int64_t kS = 1000;
constexpr std::int64_t kMin = 60 * kS;

// A drive of one fix a second, built piece by piece; every fix's km is its speed over the
// second before it, as the odometer counts it.
class Script {
public:
    // `seconds` fixes at `kmh`, each at the place `place` (empty: none).
    Script& hold(int seconds, double kmh, const std::string& place = {}) {
        // Each fix lands one second after the one before it and carries the distance of that
        // second: 36 km/h gives 0.01 km.
        for (int i = 0; i < seconds; ++i) {
            t_ += kS;
            // The longitude creeps with the time, so no two fixes share a position.
            fixes_.push_back({t_, kmh, kmh / 3600.0, GeoPoint{48.0, 11.0 + t_ / 1e9}, place});
        }
        return *this;
    }
    // No fix for `ms`.
    Script& silent(std::int64_t ms) {
        // One second is taken off because the next hold() adds it back: after a fix at 100 s,
        // silent(10 * kMin) leaves t_ at 699 s and the next fix lands at 700 s, exactly 10 minutes
        // later.
        t_ += ms - kS;
        return *this;
    }
    std::int64_t now() const { return t_; }
    const std::vector<DriveFix>& fixes() const { return fixes_; }

private:
    std::int64_t t_ = 0;
    std::vector<DriveFix> fixes_;
};

// Collects each drive that fix() closes, in order; with finish set, finish() then closes the one
// still open, as at the program's end.
std::vector<Drive> drivesOf(const Script& script, bool finish = true) {
    DriveRule rule;
    std::vector<Drive> drives;
    for (const DriveFix& f : script.fixes())
        if (auto d = rule.fix(f))
            drives.push_back(*d);
    if (finish)
        if (auto d = rule.finish())
            drives.push_back(*d);
    return drives;
}

TEST(DriveRule, StartsWhenMovingAndEndsAfterFiveMinutesStopped) {
    Script s;
    // 600 s at 36 km/h give 6 km and 300 s give 3 km, the 9 km below; the final 360 s at 1 km/h
    // count as standing and close the drive after five minutes.
    s.hold(60, 0.5, "Garage").hold(600, 36.0).hold(120, 0.0).hold(300, 36.0).hold(360, 1.0, "Büro");
    // finish is off, so the stop rule alone must close the drive.
    const std::vector<Drive> drives = drivesOf(s, false);
    ASSERT_EQ(drives.size(), 1u) << "the 2-minute stop stays inside";
    const Drive& d = drives[0];
    EXPECT_EQ(d.start.instantMs, 60 * kS) << "from the last standing fix";
    EXPECT_EQ(d.start.place, "Garage");
    EXPECT_EQ(d.end.instantMs, (60 + 600 + 120 + 300) * kS) << "where the car came to a stop";
    EXPECT_EQ(d.end.place, "Büro");
    EXPECT_NEAR(d.km, 9.0 + 120 * 0.0, 1e-9) << "the odometer's counting from start to end";
    EXPECT_NEAR(d.movingMs, 900 * kS, 5 * kS);
    EXPECT_NEAR(d.averageKmh(), 36.0, 0.1);
    EXPECT_DOUBLE_EQ(d.maxKmh, 36.0);
    EXPECT_EQ(d.durationMs(), (600 + 120 + 300) * kS);
}

TEST(DriveRule, WhereDrivesEnd) {
    struct Case {
        const char* legend;
        Script script;
        bool finish;
        std::vector<std::pair<std::int64_t, std::int64_t>> startEnd; // seconds
    };
    // Expected ends follow from the seconds: in the 4:59 case the stop stays inside, and the drive
    // runs to the last 50 km/h fix at 10 + 100 + 299 + 100 = 509 s.
    const Case cases[] = {
        {"a stop of 5 minutes ends it",
         Script().hold(10, 0).hold(100, 50).hold(301, 0),
         false,
         {{10, 110}}},
        {"a stop of 4:59 does not, although moving on takes 3 s to be sure",
         Script().hold(10, 0).hold(100, 50).hold(299, 0).hold(100, 50),
         true,
         {{10, 509}}},
        {"two drives apart by a 6-minute stop",
         Script().hold(10, 0).hold(100, 50).hold(360, 0).hold(100, 50).hold(10, 0),
         true,
         {{10, 110}, {470, 570}}},
        {"10 minutes without a fix end it at the last fix",
         Script().hold(100, 50).silent(10 * kMin).hold(100, 50),
         true,
         {{1, 100}, {700, 799}}},
        {"9 minutes without a fix do not",
         Script().hold(100, 50).silent(9 * kMin).hold(100, 50),
         true,
         {{1, 739}}},
        {"the program's end closes it at the last fix",
         Script().hold(10, 0).hold(100, 50),
         true,
         {{10, 110}}},
        {"...or where it stopped",
         Script().hold(10, 0).hold(100, 50).hold(60, 0),
         true,
         {{10, 110}}},
        {"moving for less than 3 s is no drive",
         Script().hold(10, 0).hold(2, 50).hold(60, 0),
         true,
         {}},
        {"standstill jitter is no drive", Script().hold(600, 1.9), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        const std::vector<Drive> drives = drivesOf(c.script, c.finish);
        ASSERT_EQ(drives.size(), c.startEnd.size());
        for (std::size_t i = 0; i < drives.size(); ++i) {
            EXPECT_EQ(drives[i].start.instantMs, c.startEnd[i].first * kS) << i;
            EXPECT_EQ(drives[i].end.instantMs, c.startEnd[i].second * kS) << i;
        }
    }
}

TEST(DriveRule, DistanceIsTheOdometersCountingOverTheDrive) {
    Script s;
    // 5 s standing, then fixes at 6 to 55 s and, after the 30 s silence, at 85 to 134 s, then 320
    // s standing, which is enough to close the drive inside the loop.
    s.hold(5, 0).hold(50, 72).silent(30 * kS).hold(50, 72).hold(320, 0);
    DriveRule rule;
    std::optional<Drive> closed;
    double counted = 0.0;
    std::optional<std::int64_t> start;
    for (const DriveFix& f : s.fixes()) {
        if (auto d = rule.fix(f))
            closed = d;
        // Sums the km of each fix after the standing start up to the last moving fix, to compare
        // with what the drive reports.
        if (f.instantMs > 5 * kS && f.instantMs <= 134 * kS)
            counted += f.km;
    }
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->start.instantMs, 5 * kS);
    EXPECT_EQ(closed->end.instantMs, 134 * kS);
    EXPECT_NEAR(closed->km, counted, 1e-12);
    EXPECT_NEAR(closed->movingMs, 99 * kS, 1) << "the gap counts as neither";
    EXPECT_NEAR(closed->averageKmh(), 72.0, 1e-9);
}

TEST(DriveRule, OpenDriveIsWhatWouldCloseNow) {
    Script s;
    s.hold(10, 0, "Garage").hold(100, 50);
    DriveRule rule;
    // Before any fix there is no open drive.
    EXPECT_FALSE(rule.open());
    for (const DriveFix& f : s.fixes())
        rule.fix(f);
    ASSERT_TRUE(rule.open());
    // While the car is still moving, the open drive ends at the latest fix.
    EXPECT_EQ(rule.open()->end.instantMs, 110 * kS);
    EXPECT_EQ(rule.open()->start.place, "Garage");
    Script stop;
    for (int i = 1; i <= 120; ++i)
        rule.fix({(110 + i) * kS, 0.0, 0.0, GeoPoint{48, 11}, "Büro"});
    ASSERT_TRUE(rule.open());
    EXPECT_EQ(rule.open()->end.instantMs, 110 * kS) << "standing: it would end where it stopped";
    EXPECT_EQ(rule.open()->end.place, "Büro");
    // silence() reports a span with no fix: 9 minutes leave the drive open, and 10 close it at the
    // point where it stopped.
    EXPECT_FALSE(rule.silence(9 * kMin));
    const std::optional<Drive> closed = rule.silence(10 * kMin);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->end.instantMs, 110 * kS);
    EXPECT_FALSE(rule.open());
    // Once the drive is closed, nothing is left open for finish() to return.
    EXPECT_FALSE(rule.finish());
}

} // namespace
} // namespace rovan
