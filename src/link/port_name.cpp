/*
 * Gives port names one stored form, and a form for the messages.
 */
#include "link/port_name.h"

#include "serial/posix_serial_backend.h"

#include <QDir>
#include <QRegularExpression>

namespace rovan {

namespace {

// "Com" and a number from 1, in any case.
bool isComName(const QString& name) {
    // The number runs from 1 to 999999, with no leading zero.
    static const QRegularExpression kCom(QStringLiteral("^com[1-9][0-9]{0,5}$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return kCom.match(name).hasMatch();
}

} // namespace

QString canonicalPortName(const QString& name) {
    if (isComName(name))
        return QStringLiteral("Com") + name.mid(3);
    // Only relative paths are rewritten: "./ttyUSB0" in /home/u becomes "/home/u/ttyUSB0", while
    // names without a slash, such as "gpsd:HOST:PORT", are kept.
    if (name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(QDir::current().absoluteFilePath(name));
    return name;
}

QString portLabel(const QString& name) {
    if (!isComName(name))
        return name;
    const QString device = QString::fromStdString(posixDevicePath(name.toStdString()));
    return QStringLiteral("%1 (%2)").arg(name, device);
}

} // namespace rovan
