/*
 * Parses port names of the form gpsd or gpsd:HOST[:PORT] into a GpsdAddress and builds such names
 * back from HOST[:PORT]; any part left out keeps GpsdAddress's default.
 */
#include "link/gpsd_address.h"

namespace rovan {

namespace {

const QString kPrefix = QStringLiteral("gpsd");

// "HOST[:PORT]" into `address`; false for an empty host or a bad port.
bool parseHostAndPort(const QString& text, GpsdAddress& address) {
    // The last colon splits host from port, so "host:2947" gives port 2947, but "::1" gives host
    // ":" and port 1.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    const QString host = colon < 0 ? text : text.left(colon);
    if (host.isEmpty())
        return false;
    address.host = host;
    if (colon < 0)
        return true;
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return false;
    address.port = static_cast<quint16>(port);
    return true;
}

} // namespace

std::optional<GpsdAddress> gpsdAddress(const QString& portName) {
    GpsdAddress address;
    if (portName == kPrefix)
        return address;
    if (!portName.startsWith(kPrefix + QLatin1Char(':')))
        return std::nullopt;
    if (!parseHostAndPort(portName.mid(kPrefix.size() + 1), address))
        return std::nullopt;
    return address;
}

QString gpsdPortName(const QString& hostAndPort) {
    GpsdAddress address;
    if (!hostAndPort.isEmpty() && !parseHostAndPort(hostAndPort, address))
        return {};
    // An empty text, or one equal to the default address, gives plain "gpsd"; anything else writes
    // both host and port.
    if (address == GpsdAddress())
        return kPrefix;
    return QStringLiteral("%1:%2:%3").arg(kPrefix, address.host).arg(address.port);
}

} // namespace rovan
