/*
 * Maps errno values to short German reasons, and picks out those meaning that an open device has
 * gone away.
 */
#include "link/open_failure.h"

#include <cerrno>

namespace rovan {

QString openFailureReason(int errnoValue, const QString& systemText) {
    switch (errnoValue) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QStringLiteral("nicht vorhanden");
    case EACCES:
    case EPERM:
        return QStringLiteral("Zugriff verweigert (Gruppe dialout?)");
    case EBUSY:
        return QStringLiteral("belegt");
    default:
        return systemText;
    }
}

bool isDeviceGone(int errnoValue) {
    // ENXIO and ENODEV read as absent when opening; here, together with EIO, they mean a device
    // lost while open.
    return errnoValue == EIO || errnoValue == ENXIO || errnoValue == ENODEV;
}

} // namespace rovan
