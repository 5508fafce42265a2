/*
 * Turns the link's events into a LinkState. Each input records times and flags, and then settle()
 * re-evaluates. evaluate() derives the state from those fields alone, and nextChangeAt() gives the
 * earliest future deadline, silence or no fix, at which update() would change it. Inputs other
 * than opening() and openFailed() are ignored until opened().
 */
#include "link/link_health.h"

#include "link/port_name.h"

#include <algorithm>

namespace rovan {

// hadFix_ and usualIntervalMs_ are left as they are, so they outlast a reopen.
void LinkHealth::forgetFixes() {
    lastFix_.reset();
    fixEnded_ = false;
    sentencesWithFix_.clear();
}

bool LinkHealth::opening() {
    open_ = false;
    reason_.clear();
    lastByte_.reset();
    forgetFixes();
    const LinkState before = state_;
    // Set directly: with open_ false, evaluate() would keep the old state.
    state_ = LinkState::Waiting;
    return state_ != before;
}

bool LinkHealth::openFailed(const QString& reason) {
    open_ = false;
    lastByte_.reset();
    forgetFixes();
    // A new reason counts as a change even while the link is already unopenable, so the new reason
    // gets reported.
    const bool changed = state_ != LinkState::Unopenable || reason_ != reason;
    reason_ = reason;
    state_ = LinkState::Unopenable;
    return changed;
}

bool LinkHealth::opened(int64_t now) {
    open_ = true;
    openedAt_ = now;
    reason_.clear();
    lastByte_.reset();
    forgetFixes();
    return settle(now);
}

bool LinkHealth::bytesArrived(int64_t now) {
    if (!open_)
        return false;
    lastByte_ = now;
    return settle(now);
}

bool LinkHealth::fixSeen(std::string_view sentence, bool valid,
                         std::optional<int64_t> usualIntervalMs, int64_t now) {
    if (!open_)
        return false;
    lastByte_ = now;
    if (usualIntervalMs)
        usualIntervalMs_ = usualIntervalMs;
    // Sentences are told apart by talker and kind. A GPRMC that had a fix and then comes void sets
    // fixEnded_ and gives NoFix at once; a GNGGA that never had a fix changes nothing here.
    const auto known = std::find(sentencesWithFix_.begin(), sentencesWithFix_.end(), sentence);
    if (valid) {
        lastFix_ = now;
        hadFix_ = true;
        fixEnded_ = false;
        if (known == sentencesWithFix_.end())
            sentencesWithFix_.emplace_back(sentence);
    } else if (known != sentencesWithFix_.end()) {
        sentencesWithFix_.erase(known);
        fixEnded_ = true;
    }
    return settle(now);
}

int64_t LinkHealth::noFixMs() const {
    // 1.5 times the usual interval: a receiver with 3 s between fixes keeps its fix.
    return std::max(kNoFixMs, usualIntervalMs_.value_or(0) * 3 / 2);
}

bool LinkHealth::update(int64_t now) {
    return settle(now);
}

bool LinkHealth::settle(int64_t now) {
    const LinkState next = evaluate(now);
    if (next == state_)
        return false;
    state_ = next;
    return true;
}

LinkState LinkHealth::evaluate(int64_t now) const {
    if (!open_)
        return state_; // only an input changes a closed link's state
    // Checked first, so a fix younger than the no-fix time keeps Fix even when that time,
    // stretched by a slow receiver, outlasts the silence time.
    if (lastFix_ && !fixEnded_ && now - *lastFix_ < noFixMs())
        return LinkState::Fix;
    const int64_t quietSince = lastByte_.value_or(openedAt_);
    // Opened at 0 with no byte since: the state is still Waiting at 4999 and becomes Silent at
    // 5000.
    if (now - quietSince >= kSilentMs)
        return LinkState::Silent;
    if (!lastByte_)
        return LinkState::Waiting;
    if (fixEnded_)
        return LinkState::NoFix;
    // Bytes arrive: without a fix for the whole no-fix time, since the open or the last fix.
    const int64_t fixSince = lastFix_.value_or(openedAt_);
    return now - fixSince >= noFixMs() ? LinkState::NoFix : LinkState::Waiting;
}

std::optional<int64_t> LinkHealth::nextChangeAt(int64_t now) const {
    if (!open_)
        return std::nullopt;
    std::optional<int64_t> next;
    // Moments already passed have had their effect.
    auto consider = [&next, now](int64_t at) {
        if (at > now)
            next = next ? std::min(*next, at) : at;
    };
    // The silence deadline always counts. Once a sentence has ended the fix, only silence or an
    // input can move the state on.
    consider(lastByte_.value_or(openedAt_) + kSilentMs);
    if (fixEnded_)
        return next;
    if (lastFix_)
        consider(*lastFix_ + noFixMs());
    else if (lastByte_)
        consider(openedAt_ + noFixMs());
    return next;
}

QString healthLabelText(LinkState state, const QString& device, const QString& reason) {
    switch (state) {
    case LinkState::Waiting:
        return QStringLiteral("Warte auf Daten\nvon %1!").arg(device);
    case LinkState::Unopenable:
        return QStringLiteral("%1:\n%2").arg(portLabel(device), reason);
    case LinkState::Silent:
        return QStringLiteral("Keine Daten\nvon %1").arg(device);
    case LinkState::NoFix:
        return QStringLiteral("Kein GPS-Empfang");
    case LinkState::Fix:
        break;
    }
    return {};
}

QString healthLogLine(LinkState state, const QString& device, const QString& reason) {
    switch (state) {
    case LinkState::Waiting:
        return QStringLiteral("Warte auf Daten von %1!").arg(device);
    case LinkState::Unopenable:
        return QStringLiteral("%1: %2").arg(portLabel(device), reason);
    case LinkState::Silent:
        return QStringLiteral("Keine Daten von %1").arg(device);
    case LinkState::NoFix:
        return QStringLiteral("Kein GPS-Empfang von %1").arg(device);
    case LinkState::Fix:
        return QStringLiteral("GPS-Empfang von %1").arg(device);
    }
    return {};
}

} // namespace rovan
