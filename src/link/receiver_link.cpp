/*
 * Joins the serial and gpsd sources into one link. The port name picks which one source() returns,
 * and both sources' signals feed LinkHealth through healthInput(). A failed or lost source is
 * reopened by retryTimer_ while the link is wanted. Blocks taken from the source count as bytes
 * for the health and go to the recorder when recording is on.
 */
#include "link/receiver_link.h"

#include "link/gpsd_address.h"
#include "link/port_name.h"
#include "serial/serial_port.h"

#include <QDir>
#include <cstdio>

namespace rovan {

ReceiverLink::ReceiverLink(std::unique_ptr<SerialBackend> serialBackend, QObject* parent)
    : QObject(parent), serial_(std::move(serialBackend)) {
    clock_.start();
    // Starts with the name the serial port already carries.
    portName_ = serial_.port().CommPort();
    healthTimer_.setSingleShot(true);
    retryTimer_.setSingleShot(true);
    retryTimer_.setInterval(kRetryMs);
    connect(&healthTimer_, &QTimer::timeout, this,
            [this] { healthInput(health_.update(clock_.elapsed())); });
    connect(&retryTimer_, &QTimer::timeout, this, [this] {
        if (wanted_ && !source().isOpen())
            source().open();
    });
    // Both sources stay connected, so changing the port name needs no rewiring.
    for (LinkSource* s : {static_cast<LinkSource*>(&serial_), static_cast<LinkSource*>(&gpsd_)}) {
        connect(s, &LinkSource::opened, this, &ReceiverLink::onOpened);
        connect(s, &LinkSource::openFailed, this, &ReceiverLink::onOpenFailed);
        connect(s, &LinkSource::lost, this, &ReceiverLink::onLost);
        connect(s, &LinkSource::blockReady, this, &ReceiverLink::blockReady);
    }
}

ReceiverLink::~ReceiverLink() {
    // Cleared first, so a failure reported while closing starts no retry.
    wanted_ = false;
    serial_.close();
    gpsd_.close();
}

LinkSource& ReceiverLink::source() {
    if (usesGpsd_)
        return gpsd_;
    return serial_;
}

SerialPort& ReceiverLink::serialPort() {
    return serial_.port();
}

void ReceiverLink::setPortName(const QString& name) {
    portName_ = canonicalPortName(name);
    // The address decides the source; the other source's settings stay as they were, and nothing
    // opens until setActive(true).
    const std::optional<GpsdAddress> address = gpsdAddress(portName_);
    usesGpsd_ = address.has_value();
    if (address)
        gpsd_.setAddress(*address);
    else
        serial_.setDevice(portName_);
}

void ReceiverLink::setBaudRate(uint32_t baudRate) {
    baudRate_ = baudRate;
    serial_.setBaudRate(baudRate);
}

void ReceiverLink::setActive(bool on) {
    wanted_ = on;
    retryTimer_.stop();
    if (!on) {
        serial_.close();
        gpsd_.close();
        healthTimer_.stop();
        return;
    }
    if (source().isOpen())
        return;
    // opening() comes before open() because the source may report opened or openFailed at once,
    // and that outcome must not be reset afterwards.
    healthInput(health_.opening());
    source().open();
}

bool ReceiverLink::isOpen() const {
    return usesGpsd_ ? gpsd_.isOpen() : serial_.isOpen();
}

void ReceiverLink::onOpened() {
    retryTimer_.stop();
    healthInput(health_.opened(clock_.elapsed()));
}

void ReceiverLink::onOpenFailed(const QString& reason) {
    healthInput(health_.openFailed(reason));
    if (wanted_)
        retryTimer_.start();
}

void ReceiverLink::onLost(const QString& reason) {
    // A lost source is closed and then treated as a failed open: it becomes Unopenable with the
    // reason and is retried.
    source().close();
    onOpenFailed(reason);
}

std::string ReceiverLink::takeBlock() {
    std::string block = source().takeBlock();
    if (!block.empty()) {
        healthInput(health_.bytesArrived(clock_.elapsed()));
        record(block);
    }
    return block;
}

void ReceiverLink::fixReported(const FixReport& report) {
    // The key is talker plus kind; for example, "GP" with Gga gives "GPGGA".
    const std::string sentence =
        std::string(report.talker) + (report.kind == FixSentence::Gga ? "GGA" : "RMC");
    healthInput(
        health_.fixSeen(sentence, report.valid, report.usualIntervalMs, clock_.elapsed()));
}

void ReceiverLink::healthInput(bool changed) {
    const int64_t now = clock_.elapsed();
    // Rescheduled after every input, changed or not, because a new byte or fix moves the
    // deadlines: with the last byte at 1000 and now at 1200, the timer is armed for 4800 ms.
    if (const std::optional<int64_t> at = health_.nextChangeAt(now)) {
        healthTimer_.start(static_cast<int>(*at - now));
    } else {
        healthTimer_.stop();
    }
    if (!changed)
        return;
    const QString line = healthLogLine(health_.state(), portName_, health_.reason());
    std::fprintf(stderr, "rovan: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    emit healthChanged();
}

QString ReceiverLink::labelText() const {
    return healthLabelText(health_.state(), portName_, health_.reason());
}

void ReceiverLink::setRecording(bool on, const QString& dataFolder) {
    recordingOn_ = on;
    if (on && recorder_ == nullptr)
        recorder_ = std::make_unique<DriveRecorder>(dataFolder);
}

QString ReceiverLink::recordingFile() const {
    return recorder_ != nullptr ? recorder_->fileName() : QString();
}

void ReceiverLink::record(const std::string& block) {
    if (!recording())
        return;
    if (recorder_->append(block)) {
        recordingFailing_ = false;
        return;
    }
    // Only the first failure of a run is reported; a successful append ends the run.
    if (!recordingFailing_) {
        recordingFailing_ = true;
        emit recordingFailed(recorder_->error());
    }
}

} // namespace rovan
