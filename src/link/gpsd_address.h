#pragma once

#include <QString>
#include <optional>

namespace rovan {

// Where gpsd listens. The port name "gpsd" means localhost:2947, "gpsd:HOST:PORT" (or
// "gpsd:HOST") another one; any other port name is a serial device.
struct GpsdAddress {
    QString host = QStringLiteral("localhost");
    quint16 port = 2947;

    bool operator==(const GpsdAddress&) const = default;
};

// The address a port name stands for; empty for a serial device name or a bad port number.
std::optional<GpsdAddress> gpsdAddress(const QString& portName);

// The port name for `--gpsd [HOST[:PORT]]`: "gpsd" for the default address, else
// "gpsd:HOST:PORT". Empty when the port number is not one.
QString gpsdPortName(const QString& hostAndPort);

} // namespace rovan
