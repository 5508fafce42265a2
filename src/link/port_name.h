#pragma once

#include <QString>

namespace rovan {

// The name the program uses for a port name as given (command line, settings, menu):
// "com3" in any case is "Com3"; a relative path ("dev/x", "./ttyUSB0") is made absolute from
// the current folder, so it stays the same device when stored; anything else is kept.
QString canonicalPortName(const QString& name);

// The port as the driver's messages name it: a built-in name with its device
// ("Com3 (/dev/ttyS2)"), any other name as it is.
QString portLabel(const QString& name);

} // namespace rovan
