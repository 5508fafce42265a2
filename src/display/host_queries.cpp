/*
 * Asks Qt for the host's daylight-saving state now and the system locale's decimal separator.
 */
#include "display/host_queries.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace rovan {

bool daylightSavingNow() {
    return QTimeZone::systemTimeZone().isDaylightTime(QDateTime::currentDateTime());
}

std::string systemDecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

} // namespace rovan
