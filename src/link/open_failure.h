#pragma once

#include <QString>

namespace rovan {

// Why a receiver cannot be opened, for the driver: the errno values that matter most in
// German ("nicht vorhanden", "Zugriff verweigert (Gruppe dialout?)", "belegt"), any other
// as the system's text.
QString openFailureReason(int errnoValue, const QString& systemText);

// True for the errno values with which an open device reports that it has gone away
// (unplugged, hung up).
bool isDeviceGone(int errnoValue);

} // namespace rovan
