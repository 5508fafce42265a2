/*
 * Drives one serial device through a replaceable back end and hands received data to the owning
 * thread. Setters store each line setting and apply it only while the port is open; Reactivate
 * closes and reopens, and ApplyCommSettings pushes every stored value at once. A ReceiveWorker
 * thread shares the atomic fields (delays, cluster size, read request, line state, busy and done
 * flags). It passes blocks and line events back through DeliverCluster and fireLineEvents.
 * Shutdown follows a fixed order: mark destroying, close, stop and join the worker, and only then
 * release the back end's events.
 */
#include "serial/serial_port.h"

#include "serial/posix_serial_backend.h"
#include "serial/receive_worker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QThread>
#include <array>
#include <utility>

namespace rovan {

namespace {

// Reactivate waits this long for the worker to go idle before closing anyway.
constexpr int kWorkerIdleWaitMs = 20 * 75;
// The destructor waits this long for the worker to finish its loop.
constexpr int kWorkerDoneWaitMs = 5 * 250;
// All four purge bits, used for the full purge when closing; the earlier abort-only purge leaves
// the queues alone.
constexpr uint32_t kAllPurgeFlags =
    comm::PURGE_TXABORT | comm::PURGE_RXABORT | comm::PURGE_TXCLEAR | comm::PURGE_RXCLEAR;
// Report levels, compared with ErrorNoise in ReportError: a report passes when its level is not
// above it.
constexpr uint8_t kLevelError = 0;
constexpr uint8_t kLevelWarning = 1;
constexpr uint8_t kLevelMessage = 2;
// Cap for the XON/XOFF limit percentages.
constexpr uint8_t kMaxLimitPercent = 100;
// Port names are cut to this many characters by setCommPort.
constexpr int kMaxPortNameLength = 255;

// Character delays (about eleven bit periods, microseconds) by baud rate.
struct AutoTimeout {
    uint32_t rate;
    uint32_t delayUs;
};
// Rows must stay in ascending rate order: ApplyAutoTimeouts keeps the last row whose rate is not
// above the baud rate.
constexpr std::array<AutoTimeout, 15> kAutoTimeouts{{
    {110, 100000},
    {300, 37000},
    {600, 18000},
    {1200, 9000},
    {2400, 4500},
    {4800, 2300},
    {9600, 1100},
    {14400, 760},
    {19200, 570},
    {38400, 290},
    {56000, 200},
    {57600, 190},
    {115200, 95},
    {128000, 85},
    {256000, 43},
}};
// Used when the baud rate is below the first row (110), so no row matches.
constexpr uint32_t kSlowestDelayUs = 1100;

} // namespace

// A null back end falls back to the default one. A failed createEvents is reported but
// construction goes on. The events are made before the worker starts, just as the destructor
// releases them only after the worker has ended.
SerialPort::SerialPort(QObject* owner, std::unique_ptr<SerialBackend> backend)
    : QObject(owner), FBackend(backend ? std::move(backend) : makeDefaultSerialBackend()) {
    if (const SerialStatus status = FBackend->createEvents(); !status.ok()) {
        reportFailure(1001, status, "Error Creating Overlapped Event");
    }
    FWorker = std::make_unique<ReceiveWorker>(*this);
    FWorker->start();
}

// FDestroying goes first so that every report, block and line event produced during shutdown is
// dropped. The wait for FThreadDone (up to 1250 ms) serves hand-overs; its result is not checked,
// because the loop below waits without a limit anyway.
SerialPort::~SerialPort() {
    FDestroying = true;
    Reactivate(false);
    FWorker->requestInterruption();
    FWorker->wake();
    waitForWorker(FThreadDone, true, kWorkerDoneWaitMs);
    // Free the worker: wait for it to end, still serving any hand-over it is blocked in
    // (with FDestroying set those deliver nothing).
    while (!FWorker->wait(QDeadlineTimer(10))) {
        serveHandOvers();
    }
    FWorker.reset();
    // The wake-up objects go only now: a worker still waiting would have used them.
    if (const SerialStatus status = FBackend->releaseEvents(); !status.ok()) {
        reportFailure(1101, status, "Error resetting Overlapped Event");
    }
    // Blocks still queued are discarded unread.
    FClusterList.clear();
}

void SerialPort::setActive(bool value) {
    if (value != FActive.load()) {
        Reactivate(value);
    }
}

// With the port closed, Reactivate(false) does nothing and the new name is used at the next open.
// With it open, the device is closed and reopened under the new name.
void SerialPort::setCommPort(const QString& value) {
    const QString name = value.left(kMaxPortNameLength);
    if (name != FCommPort) {
        FCommPort = name;
        Reactivate(FActive.load());
    }
}

// Auto delays are derived before the settings are pushed. For example, 4800 with XTOAuto sets both
// character delays to 2300.
void SerialPort::setBaudRate(uint32_t value) {
    if (value == FBaudRate) {
        return;
    }
    FBaudRate = value;
    if (FXTOAuto) {
        ApplyAutoTimeouts();
    }
    applyIfOpen();
}

void SerialPort::setParityType(uint8_t value) {
    if (value != FParityType) {
        FParityType = value;
        applyIfOpen();
    }
}

void SerialPort::setParityErrorChar(char value) {
    if (value != FParityErrorChar) {
        FParityErrorChar = value;
        applyIfOpen();
    }
}

void SerialPort::setParityErrorReplacement(bool value) {
    if (value != FParityErrorReplacement) {
        FParityErrorReplacement = value;
        applyIfOpen();
    }
}

void SerialPort::setStopBits(uint8_t value) {
    if (value != FStopBits) {
        FStopBits = value;
        applyIfOpen();
    }
}

void SerialPort::setDataBits(uint8_t value) {
    if (value != FDataBits) {
        FDataBits = value;
        applyIfOpen();
    }
}

void SerialPort::setXONChar(char value) {
    if (value != FXONChar) {
        FXONChar = value;
        applyIfOpen();
    }
}

void SerialPort::setXOFFChar(char value) {
    if (value != FXOFFChar) {
        FXOFFChar = value;
        applyIfOpen();
    }
}

// Values above 100 are clamped with a warning. For example, 150 stores 100 and reports place 100
// with code 150.
void SerialPort::setXONLimDiv(uint8_t value) {
    if (value == FXONLimDiv) {
        return;
    }
    if (value > kMaxLimitPercent) {
        ReportError(100, value, QStringLiteral("Warning XOnLimDef set to 100"), kLevelWarning);
        value = kMaxLimitPercent;
    }
    FXONLimDiv = value;
    applyIfOpen();
}

void SerialPort::setXOFFLimDiv(uint8_t value) {
    if (value == FXOFFLimDiv) {
        return;
    }
    if (value > kMaxLimitPercent) {
        ReportError(100, value, QStringLiteral("Warning XOffLimDef set to 100"), kLevelWarning);
        value = kMaxLimitPercent;
    }
    FXOFFLimDiv = value;
    applyIfOpen();
}

void SerialPort::setFlowControl(int32_t value) {
    if (value != FFlowControl) {
        FFlowControl = value;
        applyIfOpen();
    }
}

void SerialPort::setStripNullChars(bool value) {
    if (value != FStripNullChars) {
        FStripNullChars = value;
        applyIfOpen();
    }
}

void SerialPort::setEventChar(char value) {
    if (value != FEventChar) {
        FEventChar = value;
        applyIfOpen();
    }
}

// The worker may sleep until waiting bytes are due under the old settings: a change ends
// its wait, so the new ones apply at once.
void SerialPort::setRTOCharDelayTime(uint32_t value) {
    // These three fields are atomic because the worker reads them; the wait is interrupted only
    // when the value really changes.
    if (FRTOCharDelayTime.exchange(value) != value)
        FBackend->interruptWait();
}

void SerialPort::setRTOExtraDelayTime(uint16_t value) {
    if (FRTOExtraDelayTime.exchange(value) != value)
        FBackend->interruptWait();
}

void SerialPort::setClusterSize(uint16_t value) {
    if (FClusterSize.exchange(value) != value)
        FBackend->interruptWait();
}

// Only setting it true wakes the worker; false is just stored.
void SerialPort::setReadRequest(bool value) {
    FReadRequest = value;
    if (value)
        FBackend->interruptWait();
}

// The queue sizes go to the back end even while closed. The XON/XOFF limits derived from them
// change only at the next ApplyCommSettings.
void SerialPort::setRxQueueSize(uint16_t value) {
    if (value == FRxQueueSize) {
        return;
    }
    FRxQueueSize = value;
    if (const SerialStatus status = FBackend->setupQueues(FRxQueueSize, FTxQueueSize);
        !status.ok()) {
        reportFailure(101, status, "Error can not set Quesize");
    }
}

void SerialPort::setTxQueueSize(uint16_t value) {
    if (value == FTxQueueSize) {
        return;
    }
    FTxQueueSize = value;
    if (const SerialStatus status = FBackend->setupQueues(FRxQueueSize, FTxQueueSize);
        !status.ok()) {
        reportFailure(102, status, "Error can not set Quesize");
    }
}

void SerialPort::setWTOCharDelayTime(uint32_t value) {
    if (value != FWTOCharDelayTime) {
        FWTOCharDelayTime = value;
        applyIfOpen();
    }
}

void SerialPort::setWTOExtraDelayTime(uint16_t value) {
    if (value != FWTOExtraDelayTime) {
        FWTOExtraDelayTime = value;
        applyIfOpen();
    }
}

// Turning it on applies the table at once; turning it off keeps the current delays.
void SerialPort::setXTOAuto(bool value) {
    if (value == FXTOAuto) {
        return;
    }
    FXTOAuto = value;
    if (value) {
        ApplyAutoTimeouts();
    }
}

// While closed nothing is driven and RTSState keeps its old value.
void SerialPort::setRTSState(bool value) {
    if (FActive.load()) {
        driveRts(value);
    }
}

void SerialPort::setDTRState(bool value) {
    if (FActive.load()) {
        driveDtr(value);
    }
}

void SerialPort::setBREAKState(bool value) {
    if (FActive.load()) {
        driveBreak(value);
    }
}

// The stored state follows the request even when the back end call fails; the failure is reported
// with place 501 (set) or 502 (clear).
void SerialPort::driveRts(bool value) {
    const SerialStatus status =
        FBackend->escape(value ? EscapeFunction::SetRts : EscapeFunction::ClrRts);
    if (!status.ok()) {
        reportFailure(value ? 501 : 502, status,
                      value ? "Error setting RTS" : "Error clearing RTS");
    }
    FRTSState = value;
}

void SerialPort::driveDtr(bool value) {
    const SerialStatus status =
        FBackend->escape(value ? EscapeFunction::SetDtr : EscapeFunction::ClrDtr);
    if (!status.ok()) {
        reportFailure(value ? 601 : 602, status,
                      value ? "Error setting DTR" : "Error clearing DTR");
    }
    FDTRState = value;
}

void SerialPort::driveBreak(bool value) {
    const SerialStatus status =
        FBackend->escape(value ? EscapeFunction::SetBreak : EscapeFunction::ClrBreak);
    if (!status.ok()) {
        reportFailure(value ? 701 : 702, status,
                      value ? "Error setting BREAK State" : "Error clearing BREAK State");
    }
    FBREAKState = value;
}

// While closed, settings are only stored; Reactivate applies all of them through ApplyCommSettings
// after opening.
void SerialPort::applyIfOpen() {
    if (FActive.load()) {
        ApplyCommSettings();
    }
}

// Closes the device if it is open, then opens it again only when `wanted` is true. It therefore
// serves closing, opening and reopening after a change of port name.
void SerialPort::Reactivate(bool wanted) {
    if (FActive.load()) {
        ReportError(100, 0, QStringLiteral("Msg start deactivating Port"), kLevelMessage);
        // First, so that the worker starts no new wait (its waits have no time-out while
        // nothing is waiting): whatever wait it is in then, the next two calls end it.
        FActive = false;
        // Clearing the mask ends a pending wait for line events at once.
        if (const SerialStatus status = FBackend->setEventMask(0); !status.ok()) {
            reportFailure(101, status, "Error disabling CommEvents");
        }
        // So does aborting a pending read; otherwise the worker would stay busy until the
        // queues are purged below, after the whole wait. The full purge reports failures.
        FBackend->purge(comm::PURGE_TXABORT | comm::PURGE_RXABORT);
        // From inside a hand-over (a handler of this component) the worker is waiting for
        // this very call to return: it cannot go idle first, nor touch the device meanwhile.
        if (FHandOverDepth == 0 && !waitForWorker(FThreadBusy, false, kWorkerIdleWaitMs)) {
            ReportError(104, 0, QStringLiteral("Warning ThreadIsRunning"), kLevelWarning);
        }
        if (const SerialStatus status = FBackend->purge(kAllPurgeFlags); !status.ok()) {
            reportFailure(102, status, "Error clearing Queues");
        }
        // Dropping DTR and RTS here stores them as false; a later open raises both again, so
        // levels set while open are not kept across a reopen.
        driveDtr(false);
        driveRts(false);
        if (const SerialStatus status = FBackend->close(); !status.ok()) {
            reportFailure(103, status, "Error closing Port");
        }
        // ComHandle reads as invalid from here until a successful open.
        FComHandle = comm::INVALID_HANDLE;
    }
    if (!wanted) {
        return;
    }
    ReportError(110, 0, QStringLiteral("Msg start reactivating Port"), kLevelMessage);
    // Device paths are used whole: /dev/serial/by-id/ names often run past 79 characters.
    const SerialStatus opened = FBackend->open(QFile::encodeName(FCommPort).toStdString());
    // Active follows the handle, not just the open status.
    FComHandle = opened.ok() ? FBackend->handle() : comm::INVALID_HANDLE;
    FActive = FComHandle != comm::INVALID_HANDLE;
    if (!FActive.load()) {
        // An open that reports success but yields no handle is reported with EBADF, so the report
        // always carries a failure code.
        reportFailure(112, opened.ok() ? SerialStatus::error(EBADF) : opened,
                      "Error reopening Port");
        return;
    }
    if (const SerialStatus status = FBackend->setupQueues(FRxQueueSize, FTxQueueSize);
        !status.ok()) {
        reportFailure(111, status, "Error setup Queuesize");
    }
    // Order matters: queues, then line settings, then control lines, then the event mask. Only
    // after that is the worker woken to begin waiting on the open device.
    ApplyCommSettings();
    driveDtr(true);
    driveRts(true);
    EnableCommEvents();
    FWorker->wake();
}

// Starts from the driver's current settings, so any field not written here keeps its value. If
// that read fails, nothing is changed.
void SerialPort::ApplyCommSettings() {
    LineSettings dcb;
    if (const SerialStatus status = FBackend->getLineSettings(dcb); !status.ok()) {
        reportFailure(801, status, "Error getting DCB from CommState");
        return;
    }
    dcb.baudRate = FBaudRate;
    // Binary mode is always set; FFlowControl is ORed in raw, so it must hold comm flag bits.
    uint32_t flags = comm::F_BINARY;
    if (FParityType != 0) {
        flags |= comm::F_PARITY;
    }
    if (FParityErrorReplacement) {
        flags |= comm::F_ERROR_CHAR;
    }
    flags |= static_cast<uint32_t>(FFlowControl);
    if (FStripNullChars) {
        flags |= comm::F_NULL;
    }
    dcb.flags = flags;
    dcb.parity = FParityType;
    dcb.stopBits = FStopBits;
    dcb.byteSize = FDataBits;
    dcb.errorChar = FParityErrorChar;
    dcb.evtChar = FEventChar;
    dcb.xonChar = FXONChar;
    dcb.xoffChar = FXOFFChar;
    dcb.eofChar = 0;
    // The product is taken in 32 bits because 4096 * 100 overflows 16 bits. With the defaults,
    // 4096 * 33 / 100 gives 1351.
    dcb.xonLim = static_cast<uint16_t>(uint32_t{FRxQueueSize} * FXONLimDiv / 100);
    dcb.xoffLim = static_cast<uint16_t>(uint32_t{FRxQueueSize} * FXOFFLimDiv / 100);

    // Every read returns at once with what the driver holds; the worker applies the
    // character delays itself when it decides to read.
    CommTimeouts timeouts;
    // Timeouts are written before the line settings, and each write reports its own failure under
    // place 802.
    FBackend->getTimeouts(timeouts);
    timeouts.readIntervalTimeout = comm::MAXDWORD;
    timeouts.readTotalTimeoutMultiplier = 0;
    timeouts.readTotalTimeoutConstant = 0;
    timeouts.writeTotalTimeoutMultiplier = 0;
    timeouts.writeTotalTimeoutConstant = 0;
    if (const SerialStatus status = FBackend->setTimeouts(timeouts); !status.ok()) {
        reportFailure(802, status, "Error setting CommTimeout");
    }
    if (const SerialStatus status = FBackend->setLineSettings(dcb); !status.ok()) {
        reportFailure(802, status, "Error setting CommState, 87 indicate that Parms are incorrect");
    }
}

// Example: at 10000 baud the rows up to 9600 match, so the delay is 1100. At 50 baud no row
// matches, so kSlowestDelayUs stays.
void SerialPort::ApplyAutoTimeouts() {
    uint32_t delay = kSlowestDelayUs;
    for (const AutoTimeout& row : kAutoTimeouts) {
        if (row.rate <= FBaudRate) {
            delay = row.delayUs;
        }
    }
    setRTOCharDelayTime(delay);
    setWTOCharDelayTime(delay);
}

void SerialPort::EnableCommEvents() {
    if (const SerialStatus status = FBackend->setEventMask(comm::ALL_EVENTS); !status.ok()) {
        reportFailure(201, status, "Error activating CommEventMask");
    }
}

// Errors (level 0) always pass while not destroying. With the default ErrorNoise of 255, warnings
// and messages pass too. The signal carries parent(), the owner given at construction.
void SerialPort::ReportError(uint32_t place, uint32_t code, const QString& msg, uint8_t level) {
    if (FDestroying.load() || level > FErrorNoise) {
        return;
    }
    emit OnProcessError(parent(), place, code, msg);
}

// LastErrorText is set before the report is emitted, so handlers of OnProcessError can already
// read it.
void SerialPort::reportFailure(uint32_t place, const SerialStatus& status, const char* msg) {
    if (FDestroying.load()) {
        return;
    }
    FLastErrorText = QString::fromLocal8Bit(status.text);
    ReportError(place, status.code, QString::fromLatin1(msg), kLevelError);
}

int32_t SerialPort::PeekClusterSize() const {
    // -1 marks an empty queue, so a zero-byte block can still be told apart by its size 0.
    return FClusterList.empty() ? -1 : FClusterList.front()->Size();
}

int64_t SerialPort::PeekClusterError() const {
    return FClusterList.empty() ? -1 : int64_t{FClusterList.front()->Error()};
}

std::string SerialPort::TakeClusterString() {
    if (FClusterList.empty()) {
        return {};
    }
    // The bytes are moved out before the block is popped and destroyed.
    std::string data = FClusterList.front()->TakeData();
    FClusterList.pop_front();
    return data;
}

// Runs on the owning thread as a hand-over. While destroying, the block is freed here instead of
// being queued.
void SerialPort::DeliverCluster(std::unique_ptr<ReceivedBlock> cluster) {
    if (FDestroying.load()) {
        return;
    }
    FClusterList.push_back(std::move(cluster));
    emit OnRxClusterEvent(this);
}

void SerialPort::fireLineEvents(uint32_t mask) {
    if (FDestroying.load()) {
        return;
    }
    if ((mask & comm::EV_BREAK) != 0) {
        emit OnBreakEvent(this);
    }
    if ((mask & comm::EV_CTS) != 0) {
        emit OnCTSEvent(this);
    }
    if ((mask & comm::EV_DSR) != 0) {
        emit OnDSREvent(this);
    }
    if ((mask & comm::EV_ERR) != 0) {
        emit OnLineErrorEvent(this);
    }
    if ((mask & comm::EV_RING) != 0) {
        emit OnRingEvent(this);
    }
    if ((mask & comm::EV_RLSD) != 0) {
        emit OnRLSDEvent(this);
    }
    if ((mask & comm::EV_RXCHAR) != 0) {
        emit OnRxCharEvent(this);
    }
    if ((mask & comm::EV_RXFLAG) != 0) {
        emit OnRxEventCharEvent(this);
    }
    if ((mask & comm::EV_TXEMPTY) != 0) {
        emit OnTxQueueEmptyEvent(this);
    }
    // OnCommEvent fires once for any nonzero mask, even when none of the listed bits is set.
    if (mask != 0) {
        emit OnCommEvent(this);
    }
}

// For example, with only OnCTSEvent connected the result is comm::EV_CTS alone.
uint32_t SerialPort::assignedLineEvents() const {
    const std::pair<uint32_t, Event> events[] = {
        {comm::EV_BREAK, &SerialPort::OnBreakEvent},
        {comm::EV_CTS, &SerialPort::OnCTSEvent},
        {comm::EV_DSR, &SerialPort::OnDSREvent},
        {comm::EV_ERR, &SerialPort::OnLineErrorEvent},
        {comm::EV_RING, &SerialPort::OnRingEvent},
        {comm::EV_RLSD, &SerialPort::OnRLSDEvent},
        {comm::EV_RXCHAR, &SerialPort::OnRxCharEvent},
        {comm::EV_RXFLAG, &SerialPort::OnRxEventCharEvent},
        {comm::EV_TXEMPTY, &SerialPort::OnTxQueueEmptyEvent},
    };
    uint32_t assigned = 0;
    for (const auto& [bit, event] : events) {
        if (isAssigned(event)) {
            assigned |= bit;
        }
    }
    return assigned;
}

// Delivers the queued meta-call events (queued slot and method invocations) already posted to this
// object, synchronously on the calling thread.
void SerialPort::serveHandOvers() {
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

// The flag is checked after serving and before the deadline, so even a zero time-out gets one
// check. Polling is every 1 ms, and the result is true only when the flag matched.
bool SerialPort::waitForWorker(const std::atomic<bool>& flag, bool wanted, int ms) {
    const QDeadlineTimer deadline(ms);
    for (;;) {
        // The worker may be blocked handing a block or report over to this thread; it
        // can only go on once that hand-over has run here.
        serveHandOvers();
        if (flag.load() == wanted) {
            return true;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(1);
    }
}

} // namespace rovan
