/*
 * Lists candidate serial device paths: the by-id links first, then the ttyUSB and ttyACM nodes,
 * each group sorted by name; a folder that is missing adds nothing.
 */
#include "link/serial_devices.h"

#include <QDir>

namespace rovan {

namespace {

QStringList entries(const QString& dir, const QStringList& patterns) {
    const QDir folder(dir);
    QStringList paths;
    const QStringList names =
        folder.entryList(patterns, QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names)
        paths.append(folder.filePath(name));
    return paths;
}

} // namespace

QStringList presentSerialDevices(const QString& devRoot) {
    QStringList devices = entries(devRoot + QStringLiteral("/serial/by-id"), {});
    devices += entries(devRoot, {QStringLiteral("ttyUSB*")});
    devices += entries(devRoot, {QStringLiteral("ttyACM*")});
    return devices;
}

} // namespace rovan
