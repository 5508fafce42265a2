#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rovan {

// What the receiver link is doing, as the driver needs to know it.
enum class LinkState {
    Waiting,    // opening, or open for less than the silence time without news
    Unopenable, // the device or service cannot be opened; reason() says why
    Silent,     // open, but no byte for kSilentMs
    NoFix,      // bytes arrive, but no fix for the no-fix time, or a fix sentence says it is gone
    Fix,        // a GGA or RMC with a fix within the no-fix time
};

// The link's health from what happens to it: open attempts and their outcome, the arrival
// of bytes and the decoded GGA and RMC sentences. Times are milliseconds of one monotonic clock,
// passed in by the caller. Each input gives true when the state changed; update() moves the
// state on as time passes, and nextChangeAt() says when that can next happen.
class LinkHealth {
public:
    static constexpr int64_t kSilentMs = 5000;
    // Without a fix for this long (or 1.5 times the receiver's usual time between fixes, when
    // that is longer) the fix is gone.
    static constexpr int64_t kNoFixMs = 3000;

    // An open attempt begins (a new port was chosen, or the program starts).
    bool opening();
    // The attempt failed (or the open device went away and could not be opened again).
    bool openFailed(const QString& reason);
    // The device is open; the silence time runs from here.
    bool opened(int64_t now);
    bool bytesArrived(int64_t now);
    // An accepted GGA or RMC sentence: `sentence` names its talker and kind ("GPRMC"),
    // `valid` says whether it carried a fix, `usualIntervalMs` is the receiver's usual time
    // between fixes when known. A sentence without a fix ends the fix at once when the same
    // sentence carried one before (a tunnel); one that never did (a simulator's void RMC
    // beside its GGA, a second talker without satellites) leaves it to the no-fix time.
    bool fixSeen(std::string_view sentence, bool valid, std::optional<int64_t> usualIntervalMs,
                 int64_t now);
    // The state at `now`.
    bool update(int64_t now);

    LinkState state() const { return state_; }
    // Why the link is unopenable (empty otherwise).
    const QString& reason() const { return reason_; }
    // True once the link has had a fix: from then on the face keeps its values.
    bool hadFix() const { return hadFix_; }
    // The next moment after `now` at which update() may change the state; empty while only
    // an input can change it.
    std::optional<int64_t> nextChangeAt(int64_t now) const;

private:
    LinkState evaluate(int64_t now) const;
    bool settle(int64_t now);
    int64_t noFixMs() const;
    void forgetFixes();

    LinkState state_ = LinkState::Waiting;
    QString reason_;
    bool open_ = false;
    bool hadFix_ = false;
    int64_t openedAt_ = 0;
    std::optional<int64_t> lastByte_;
    std::optional<int64_t> lastFix_;
    std::optional<int64_t> usualIntervalMs_;
    bool fixEnded_ = false;                     // a sentence said the fix is gone
    std::vector<std::string> sentencesWithFix_; // whose last sentence carried a fix
};

// The text the face shows for `state` before the first fix (two lines where it is long);
// empty for a fix. `device` is the port name; a reason names the device behind a built-in
// name ("Com3 (/dev/ttyS2):\nnicht vorhanden").
QString healthLabelText(LinkState state, const QString& device, const QString& reason);
// One line for standard error about the state.
QString healthLogLine(LinkState state, const QString& device, const QString& reason);

} // namespace rovan
