#pragma once

#include "serial/baud_rates.h"
#include "link/drive_recorder.h"
#include "link/gpsd_source.h"
#include "link/link_health.h"
#include "link/serial_source.h"
#include "nmea/fix_hooks.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

namespace rovan {

class SerialPort;

// The program's link to the receiver: a serial port or gpsd, chosen by the port name
// ("gpsd", "gpsd:HOST:PORT" or a serial port name), its health, the reconnect and the
// recording of the drive. The window asks it for the received blocks and its state.
//
// While it is switched on, a source that cannot be opened, or that goes away (receiver
// unplugged, gpsd stopped), is opened again every kRetryMs until it opens; meanwhile
// nothing else runs for it. Each change of the health state is one line on standard error.
class ReceiverLink : public QObject {
    Q_OBJECT

public:
    static constexpr int kRetryMs = 2000;

    // Without a back end the serial port uses the POSIX terminal back end.
    explicit ReceiverLink(std::unique_ptr<SerialBackend> serialBackend = nullptr,
                          QObject* parent = nullptr);
    ~ReceiverLink() override;

    ReceiverLink(const ReceiverLink&) = delete;
    ReceiverLink& operator=(const ReceiverLink&) = delete;

    // Takes effect at the next switch-on. The name is kept as canonicalPortName() gives it.
    void setPortName(const QString& name);
    const QString& portName() const { return portName_; }
    // The serial port's rate; applies at once when it is open.
    void setBaudRate(uint32_t baudRate);
    uint32_t baudRate() const { return baudRate_; }

    // On: opens the source (and keeps trying); off: closes it and stops trying.
    void setActive(bool on);
    bool active() const { return wanted_; }
    bool isOpen() const;

    // The oldest received block (recorded when recording is on), or an empty string.
    std::string takeBlock();
    // An accepted GGA or RMC sentence was decoded (LinkHealth::fixSeen).
    void fixReported(const FixReport& report);

    const LinkHealth& health() const { return health_; }
    // The waiting text for the face: what the health state says before the first fix.
    QString labelText() const;

    // Recording into `<dataFolder>/fahrten/`; the file is created on the first byte.
    void setRecording(bool on, const QString& dataFolder);
    bool recording() const { return recorder_ != nullptr && recordingOn_; }
    // The recording's file (empty before the first byte).
    QString recordingFile() const;

    // The serial component behind the link (also while gpsd is in use).
    SerialPort& serialPort();

signals:
    void blockReady();
    void healthChanged();
    // The recording failed; once per run of failures.
    void recordingFailed(const QString& message);

private:
    LinkSource& source();
    void openSource();
    void onOpened();
    void onOpenFailed(const QString& reason);
    void onLost(const QString& reason);
    void healthInput(bool changed);
    void record(const std::string& block);

    SerialSource serial_;
    GpsdSource gpsd_;
    bool usesGpsd_ = false;
    QString portName_;
    uint32_t baudRate_ = kDefaultBaudRate;
    bool wanted_ = false;

    LinkHealth health_;
    QElapsedTimer clock_;
    QTimer healthTimer_;
    QTimer retryTimer_;

    std::unique_ptr<DriveRecorder> recorder_;
    bool recordingOn_ = false;
    bool recordingFailing_ = false;
};

} // namespace rovan
