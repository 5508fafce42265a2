#include "ui/host_queries.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

namespace rovan {

namespace {

constexpr qint64 kLongestKeptMs = 60 * 60 * 1000;

} // namespace

bool DaylightSavingWatch::now() {
    return at(QDateTime::currentMSecsSinceEpoch());
}

bool DaylightSavingWatch::at(qint64 msSinceEpoch) {
    if (msSinceEpoch >= validFromMs_ && msSinceEpoch < validUntilMs_)
        return inForce_;
    const QTimeZone zone = fixedZone_ ? *fixedZone_ : QTimeZone::systemTimeZone();
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC);
    inForce_ = zone.isValid() && zone.isDaylightTime(instant);
    validFromMs_ = msSinceEpoch;
    validUntilMs_ = msSinceEpoch + kLongestKeptMs;
    if (zone.isValid()) {
        const QTimeZone::OffsetData next = zone.nextTransition(instant);
        if (next.atUtc.isValid())
            validUntilMs_ = std::min(validUntilMs_, next.atUtc.toMSecsSinceEpoch());
    }
    return inForce_;
}

std::string systemDecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

} // namespace rovan
