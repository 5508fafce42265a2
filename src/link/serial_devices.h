#pragma once

#include <QString>
#include <QStringList>

namespace rovan {

// Serial devices a GPS receiver is likely plugged into, as port names for the "Comport"
// menu: the stable links under <devRoot>/serial/by-id/ first, then <devRoot>/ttyUSB* and
// <devRoot>/ttyACM*, each group sorted by name. The built-in ports "Com1" to "Com8" are
// not listed here. `devRoot` is "/dev" in the program.
QStringList presentSerialDevices(const QString& devRoot = QStringLiteral("/dev"));

} // namespace rovan
