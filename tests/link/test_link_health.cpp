// The receiver's health as the driver sees it, step by step on a clock of our own.
#include "link/link_health.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rovan {
namespace {

// Each step first applies its input at the given time and then calls update at that same time.
// After that the state must equal expected.
struct Step {
    int64_t at;                                      // ms on the test's clock
    std::function<void(LinkHealth&, int64_t)> input; // empty: only time passes
    LinkState expected;
};

// Each helper returns a call that takes the health and the step's time, so a step can feed that
// time into it.
auto opened() {
    return [](LinkHealth& h, int64_t t) { h.opened(t); };
}
auto bytes() {
    return [](LinkHealth& h, int64_t t) { h.bytesArrived(t); };
}
auto rmc(bool active) {
    return [active](LinkHealth& h, int64_t t) { h.fixSeen("GPRMC", active, std::nullopt, t); };
}
// usualMs is the receiver's usual gap between fixes. If it is left empty, the default hold time
// applies.
auto fix(const char* sentence, bool valid, std::optional<int64_t> usualMs = std::nullopt) {
    return [=](LinkHealth& h, int64_t t) { h.fixSeen(sentence, valid, usualMs, t); };
}
auto failed(const char* reason) {
    return [reason](LinkHealth& h, int64_t) { h.openFailed(QString::fromLatin1(reason)); };
}

struct Case {
    const char* what;
    std::vector<Step> steps;
};

// From the cases: a valid fix holds for 3 s (1000 gives NoFix at 4000). Silence comes 5 s after
// the last bytes (3999 gives Silent at 8999). With a 3000 ms gap the fix holds 1.5 times as long,
// 6100 + 4500 = 10600. A void RMC ends the fix when RMC had been valid before, but not when only
// GGA ever was. Another talker's void sentence is ignored.
TEST(LinkHealth, StatesFollowOpeningBytesAndFixes) {
    using S = LinkState;
    const Case cases[] = {
        {"open and quiet: waiting for 5 s, then silent",
         {{0, opened(), S::Waiting}, {4999, {}, S::Waiting}, {5000, {}, S::Silent}}},
        {"bytes without a fix: waiting for 3 s from the open, then no fix",
         {{0, opened(), S::Waiting},
          {1000, bytes(), S::Waiting},
          {2999, bytes(), S::Waiting},
          {3000, {}, S::NoFix},
          {7000, bytes(), S::NoFix}}},
        {"void RMC is no fix",
         {{0, opened(), S::Waiting}, {500, rmc(false), S::Waiting}, {3000, rmc(false), S::NoFix}}},
        {"a fix holds 3 s, then no fix while bytes arrive, then silent",
         {{0, opened(), S::Waiting},
          {1000, rmc(true), S::Fix},
          {3999, bytes(), S::Fix},
          {4000, {}, S::NoFix},
          {8998, {}, S::NoFix},
          {8999, {}, S::Silent},
          {9500, rmc(true), S::Fix}}},
        {"a 2 s receiver keeps the fix",
         {{0, opened(), S::Waiting},
          {100, rmc(true), S::Fix},
          {2100, rmc(true), S::Fix},
          {4100, rmc(true), S::Fix},
          {7099, {}, S::Fix},
          {7100, {}, S::NoFix}}},
        {"a fix sentence that says the fix is gone greys at once; the next fix is back",
         {{0, opened(), S::Waiting},
          {1000, fix("GPGGA", true), S::Fix},
          {1010, fix("GPRMC", true), S::Fix},
          {2000, fix("GPRMC", false), S::NoFix},
          {2010, fix("GPGGA", false), S::NoFix},
          {2999, {}, S::NoFix},
          {3000, fix("GPGGA", true), S::Fix}}},
        {"a GGA-only receiver has a fix",
         {{0, opened(), S::Waiting}, {900, fix("GPGGA", true), S::Fix}, {3899, {}, S::Fix}}},
        {"a void RMC beside a valid GGA (a simulator) keeps the fix",
         {{0, opened(), S::Waiting},
          {100, fix("GPRMC", false), S::Waiting},
          {110, fix("GPGGA", true), S::Fix},
          {2100, fix("GPRMC", false), S::Fix},
          {2110, fix("GPGGA", true), S::Fix}}},
        {"a second talker without a fix leaves the first one's fix alone",
         {{0, opened(), S::Waiting},
          {100, fix("GPRMC", true), S::Fix},
          {110, fix("GARMC", false), S::Fix},
          {1100, fix("GPRMC", true), S::Fix},
          {1110, fix("GARMC", false), S::Fix}}},
        {"3 s between fixes: grey only after 4.5 s without one",
         {{0, opened(), S::Waiting},
          {100, fix("GPRMC", true, 3000), S::Fix},
          {3100, fix("GPRMC", true, 3000), S::Fix},
          {6100, fix("GPRMC", true, 3000), S::Fix},
          {10599, {}, S::Fix},
          {10600, {}, S::NoFix}}},
        {"failed open keeps its reason; time alone changes nothing",
         {{0, failed("nicht vorhanden"), S::Unopenable},
          {60000, {}, S::Unopenable},
          {62000, opened(), S::Waiting},
          {62500, rmc(true), S::Fix}}},
        {"unplugged during a fix: unopenable, then back",
         {{0, opened(), S::Waiting},
          {500, rmc(true), S::Fix},
          {1200, failed("Verbindung unterbrochen"), S::Unopenable},
          {3200, failed("nicht vorhanden"), S::Unopenable},
          {5200, opened(), S::Waiting},
          {5600, rmc(true), S::Fix}}},
    };
    // Each case starts from a fresh health, so no state carries over between cases.
    for (const Case& c : cases) {
        LinkHealth health;
        for (const Step& s : c.steps) {
            if (s.input)
                s.input(health, s.at);
            health.update(s.at);
            EXPECT_EQ(health.state(), s.expected) << c.what << " at " << s.at << " ms";
        }
    }
}

// Inputs and update return true only when the state or the reason changes. nextChangeAt gives the
// next moment at which time alone changes the state.
TEST(LinkHealth, ReportsEachChangeOnceAndSaysWhenTimeCanChangeIt) {
    LinkHealth health;
    EXPECT_FALSE(health.nextChangeAt(0)) << "a closed link changes only by an input";
    EXPECT_TRUE(health.openFailed(QStringLiteral("belegt")));
    EXPECT_FALSE(health.openFailed(QStringLiteral("belegt"))) << "the same failure again";
    EXPECT_TRUE(health.openFailed(QStringLiteral("nicht vorhanden"))) << "another reason";
    EXPECT_EQ(health.reason(), QStringLiteral("nicht vorhanden"));

    EXPECT_TRUE(health.opened(1000));
    EXPECT_EQ(health.nextChangeAt(1000), 6000) << "silent 5 s after the open";
    EXPECT_FALSE(health.bytesArrived(1500));
    // The bytes moved the silence to 6500. No fix is still due 3 s after the open at 1000, which
    // comes earlier.
    EXPECT_EQ(health.nextChangeAt(1500), 4000) << "no fix 3 s after the open";
    EXPECT_FALSE(health.update(3999));
    EXPECT_TRUE(health.update(4000));
    EXPECT_FALSE(health.update(4001)) << "no repetition while the state holds";
    EXPECT_FALSE(health.hadFix());
    EXPECT_TRUE(health.fixSeen("GPRMC", true, std::nullopt, 4500));
    EXPECT_TRUE(health.hadFix());
    EXPECT_EQ(health.nextChangeAt(4500), 7500);
    // Moments already passed are not offered again (a timer on them would fire at once, in a
    // loop): after the fix is gone only the silence is still to come, then nothing.
    EXPECT_EQ(health.nextChangeAt(7600), 9500);
    EXPECT_TRUE(health.update(9500));
    EXPECT_EQ(health.state(), LinkState::Silent);
    EXPECT_FALSE(health.nextChangeAt(9500));
    EXPECT_TRUE(health.opening()) << "a new port: waiting again";
    EXPECT_TRUE(health.hadFix()) << "the face keeps its values across a port change";
}

// The label splits the text over two lines and stays empty for a fix. Only the no-fix label leaves
// out the device, while every log line names it.
TEST(LinkHealth, TextsForTheFaceAndTheLog) {
    const QString dev = QStringLiteral("/dev/ttyUSB0");
    struct Row {
        LinkState state;
        QString reason;
        QString label;
        QString log;
    };
    const Row rows[] = {
        {LinkState::Waiting,
         {},
         QStringLiteral("Warte auf Daten\nvon /dev/ttyUSB0!"),
         QStringLiteral("Warte auf Daten von /dev/ttyUSB0!")},
        {LinkState::Unopenable, QStringLiteral("Zugriff verweigert (Gruppe dialout?)"),
         QStringLiteral("/dev/ttyUSB0:\nZugriff verweigert (Gruppe dialout?)"),
         QStringLiteral("/dev/ttyUSB0: Zugriff verweigert (Gruppe dialout?)")},
        {LinkState::Silent,
         {},
         QStringLiteral("Keine Daten\nvon /dev/ttyUSB0"),
         QStringLiteral("Keine Daten von /dev/ttyUSB0")},
        {LinkState::NoFix,
         {},
         QStringLiteral("Kein GPS-Empfang"),
         QStringLiteral("Kein GPS-Empfang von /dev/ttyUSB0")},
        {LinkState::Fix, {}, QString(), QStringLiteral("GPS-Empfang von /dev/ttyUSB0")},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(healthLabelText(r.state, dev, r.reason), r.label);
        EXPECT_EQ(healthLogLine(r.state, dev, r.reason), r.log);
    }
}

} // namespace
} // namespace rovan
