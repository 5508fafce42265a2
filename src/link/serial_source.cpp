#include "link/serial_source.h"

#include "link/open_failure.h"
#include "serial/serial_port.h"

#include <QMetaObject>
#include <cerrno>

namespace rovan {

namespace {

constexpr uint16_t kClusterSize = 140; // about one and a half sentences
constexpr uint8_t kErrorNoise = 255;
// Report places of the component: the failed open, and the receive worker's from here on.
constexpr quint32 kOpenPlace = 112;
constexpr quint32 kFirstWorkerPlace = 9800;

} // namespace

void configureGpsPort(SerialPort& port, uint32_t baudRate) {
    // XTOAuto is on: the rate sets both character delays (2300 us at 4800 baud).
    port.setBaudRate(baudRate);
    port.setClusterSize(kClusterSize);
    port.setErrorNoise(kErrorNoise);
}

SerialSource::SerialSource(std::unique_ptr<SerialBackend> backend, QObject* parent)
    : LinkSource(parent), port_(new SerialPort(this, std::move(backend))) {
    port_->setObjectName(QStringLiteral("SerialPort1"));
    configureGpsPort(*port_);
    connect(port_, &SerialPort::OnRxClusterEvent, this, [this] { emit blockReady(); });
    connect(port_, &SerialPort::OnProcessError, this,
            [this](QObject*, quint32 place, quint32 code, const QString&) { report(place, code); });
}

SerialSource::~SerialSource() {
    delete port_; // closes the port and ends the worker before the source's signals go
    port_ = nullptr;
}

void SerialSource::setDevice(const QString& name) {
    port_->setCommPort(name);
}

void SerialSource::setBaudRate(uint32_t baudRate) {
    port_->setBaudRate(baudRate);
}

void SerialSource::open() {
    openCode_ = 0;
    lostReported_ = false;
    port_->setActive(true);
    if (port_->Active()) {
        emit opened();
        return;
    }
    emit openFailed(openFailureReason(openCode_ != 0 ? openCode_ : EBADF, port_->LastErrorText()));
}

void SerialSource::close() {
    port_->setActive(false);
    lostReported_ = false;
}

bool SerialSource::isOpen() const {
    return port_->Active();
}

std::string SerialSource::takeBlock() {
    if (port_->PeekClusterSize() < 0)
        return {};
    // The receive-error bits play no part in framing or decoding.
    static_cast<void>(port_->PeekClusterError());
    return port_->TakeClusterString();
}

void SerialSource::report(quint32 place, quint32 code) {
    if (place == kOpenPlace) {
        openCode_ = static_cast<int>(code);
        return;
    }
    if (place < kFirstWorkerPlace || lostReported_ || !port_->Active() ||
        !isDeviceGone(static_cast<int>(code)))
        return;
    lostReported_ = true;
    // The worker waits for this report to be handled: the owner closes the port after it.
    // A port closed or opened again meanwhile (another port chosen) is no longer the one
    // that went away.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (lostReported_)
                emit lost(QStringLiteral("Verbindung unterbrochen"));
        },
        Qt::QueuedConnection);
}

} // namespace rovan
