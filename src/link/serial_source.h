#pragma once

#include "link/link_source.h"
#include "serial/serial_backend.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace rovan {

class SerialPort;

// The receiver's default rate; a missing or unusable "Baud" setting gives this.
inline constexpr uint32_t kDefaultBaudRate = 4800;

// Gives a serial port the values the instrument uses for a GPS receiver: `baudRate`, the
// character delays of that rate for the time-outs (the component's automatic time-outs,
// 2300 us at 4800 baud), blocks of 140 bytes, every report passed on.
void configureGpsPort(SerialPort& port, uint32_t baudRate = kDefaultBaudRate);

// A receiver on a serial port: the serial component, with its reports turned into the
// source's outcome. An open that fails gives the errno reason; a device that reports it
// has gone away (unplugged, hung up) is reported lost once.
class SerialSource : public LinkSource {
    Q_OBJECT

public:
    // Without a back end the POSIX terminal back end is used.
    explicit SerialSource(std::unique_ptr<SerialBackend> backend, QObject* parent = nullptr);
    ~SerialSource() override;

    SerialPort& port() { return *port_; }
    void setDevice(const QString& name);
    void setBaudRate(uint32_t baudRate);

    void open() override;
    void close() override;
    bool isOpen() const override;
    std::string takeBlock() override;

private:
    void report(quint32 place, quint32 code);

    SerialPort* port_ = nullptr;
    int openCode_ = 0;
    bool lostReported_ = false;
};

} // namespace rovan
