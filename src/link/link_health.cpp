#include "link/link_health.h"

#include <algorithm>

namespace rovan {

bool LinkHealth::opening() {
    open_ = false;
    reason_.clear();
    lastByte_.reset();
    lastFix_.reset();
    const LinkState before = state_;
    state_ = LinkState::Waiting;
    return state_ != before;
}

bool LinkHealth::openFailed(const QString& reason) {
    open_ = false;
    lastByte_.reset();
    lastFix_.reset();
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
    lastFix_.reset();
    return settle(now);
}

bool LinkHealth::bytesArrived(int64_t now) {
    if (!open_)
        return false;
    lastByte_ = now;
    return settle(now);
}

bool LinkHealth::rmcSeen(bool active, int64_t now) {
    if (!open_)
        return false;
    lastByte_ = now;
    if (active) {
        lastFix_ = now;
        hadFix_ = true;
    }
    return settle(now);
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
    if (lastFix_ && now - *lastFix_ < kNoFixMs)
        return LinkState::Fix;
    const int64_t quietSince = lastByte_.value_or(openedAt_);
    if (now - quietSince >= kSilentMs)
        return LinkState::Silent;
    if (!lastByte_)
        return LinkState::Waiting;
    // Bytes arrive: without a fix for the whole no-fix time, since the open or the last fix.
    const int64_t fixSince = lastFix_.value_or(openedAt_);
    return now - fixSince >= kNoFixMs ? LinkState::NoFix : LinkState::Waiting;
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
    consider(lastByte_.value_or(openedAt_) + kSilentMs);
    if (lastFix_)
        consider(*lastFix_ + kNoFixMs);
    else if (lastByte_)
        consider(openedAt_ + kNoFixMs);
    return next;
}

QString healthLabelText(LinkState state, const QString& device, const QString& reason) {
    switch (state) {
    case LinkState::Waiting:
        return QStringLiteral("Warte auf Daten\nvon %1!").arg(device);
    case LinkState::Unopenable:
        return QStringLiteral("%1:\n%2").arg(device, reason);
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
        return QStringLiteral("%1: %2").arg(device, reason);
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
