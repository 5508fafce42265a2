#pragma once

#include <QTimeZone>
#include <QtGlobal>
#include <optional>
#include <string>

namespace rovan {

// Whether the host's time zone is on daylight-saving time (false when it cannot tell), for
// every redraw, without asking the time zone each time: the answer is kept until the zone's
// next transition, and for an hour at most (the system's zone may change meanwhile). A clock
// set back asks again.
class DaylightSavingWatch {
public:
    DaylightSavingWatch() = default;                                          // the system's zone
    explicit DaylightSavingWatch(const QTimeZone& zone) : fixedZone_(zone) {} // a fixed zone

    bool now();
    // At an instant in milliseconds since 1970-01-01 UTC.
    bool at(qint64 msSinceEpoch);

private:
    std::optional<QTimeZone> fixedZone_;
    bool inForce_ = false;
    qint64 validFromMs_ = 0;  // the answer holds from here...
    qint64 validUntilMs_ = 0; // ...to before here
};

// The decimal separator of the user's locale as UTF-8 ("," under a German locale).
std::string systemDecimalSeparator();

} // namespace rovan
