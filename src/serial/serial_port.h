#pragma once

#include "serial/received_block.h"
#include "serial/serial_backend.h"

#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace rovan {

class ReceiveWorker;

// Bits of CommStateFlags (the low byte of the driver's status flags).
enum TComStateFlag : uint8_t { fCtlHold, fDsrHold, fRlsHold, fXoffHold, fXOffSent, fEof, fTxim };

// One serial port: opens, configures and closes the device, keeps the control lines and
// hosts the receive worker that cuts the incoming bytes into blocks and hands each block
// to the thread that owns this object (append to the queue, then OnRxClusterEvent).
//
// Everything except the worker runs on the owning thread, which must process events:
// the worker waits in a blocking hand-over until the block or report has been delivered.
// Failures, warnings and progress messages all go through OnProcessError, filtered by
// ErrorNoise (0 errors, 1 also warnings, 2 also messages).
//
// Use, with the main window's values:
//   auto* port = new SerialPort(window);
//   port->setCommPort(QStringLiteral("/dev/ttyUSB0"));
//   port->setBaudRate(4800);            // also sets both character delays to 2300
//   port->setRTOCharDelayTime(2300);
//   port->setClusterSize(140);
//   port->setWTOCharDelayTime(2300);
//   port->setErrorNoise(255);
//   connect(port, &SerialPort::OnRxClusterEvent, window, &InstrumentWindow::decodeReceivedBlock);
//   port->setActive(true);              // still false: the open failed (report place 112,
//                                       // code errno, LastErrorText() the system's text)
// In the handler: PeekClusterSize() >= 0, then PeekClusterError(), then TakeClusterString().
// setActive(false) closes; destroying the component closes it too. Delete it with
// deleteLater() when that happens inside one of its own handlers.
class SerialPort : public QObject {
    Q_OBJECT

public:
    // `owner` is passed as Sender of OnProcessError. Without a back end the POSIX
    // terminal back end is used. The worker starts at once; the port stays closed.
    explicit SerialPort(QObject* owner = nullptr, std::unique_ptr<SerialBackend> backend = nullptr);
    ~SerialPort() override;

    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // True while the device is open. Setting it opens or closes the device.
    bool Active() const { return FActive.load(); }
    void setActive(bool value);
    uint32_t ComHandle() const { return FComHandle; }
    // "Com1".."Com8" (any case: COMn) name /dev/ttyS0..7; a name starting with "/" is a
    // device path (/dev/ttyUSB0, /dev/serial/by-id/..., a pseudo-terminal).
    const QString& CommPort() const { return FCommPort; }
    void setCommPort(const QString& value);

    uint32_t BaudRate() const { return FBaudRate; }
    void setBaudRate(uint32_t value);
    uint8_t ParityType() const { return FParityType; }
    void setParityType(uint8_t value);
    char ParityErrorChar() const { return FParityErrorChar; }
    void setParityErrorChar(char value);
    bool ParityErrorReplacement() const { return FParityErrorReplacement; }
    void setParityErrorReplacement(bool value);
    uint8_t StopBits() const { return FStopBits; }
    void setStopBits(uint8_t value);
    uint8_t DataBits() const { return FDataBits; }
    void setDataBits(uint8_t value);
    char XONChar() const { return FXONChar; }
    void setXONChar(char value);
    char XOFFChar() const { return FXOFFChar; }
    void setXOFFChar(char value);
    uint8_t XONLimDiv() const { return FXONLimDiv; }
    void setXONLimDiv(uint8_t value);
    uint8_t XOFFLimDiv() const { return FXOFFLimDiv; }
    void setXOFFLimDiv(uint8_t value);
    int32_t FlowControl() const { return FFlowControl; }
    void setFlowControl(int32_t value);
    bool StripNullChars() const { return FStripNullChars; }
    void setStripNullChars(bool value);
    char EventChar() const { return FEventChar; }
    void setEventChar(char value);

    // Receive cutting: microseconds per waiting byte, extra milliseconds, size threshold.
    uint32_t RTOCharDelayTime() const { return FRTOCharDelayTime.load(); }
    void setRTOCharDelayTime(uint32_t value);
    uint16_t RTOExtraDelayTime() const { return FRTOExtraDelayTime.load(); }
    void setRTOExtraDelayTime(uint16_t value);
    uint16_t ClusterSize() const { return FClusterSize.load(); }
    void setClusterSize(uint16_t value);

    uint16_t RxQueueSize() const { return FRxQueueSize; }
    void setRxQueueSize(uint16_t value);
    uint16_t TxQueueSize() const { return FTxQueueSize; }
    void setTxQueueSize(uint16_t value);
    uint32_t WTOCharDelayTime() const { return FWTOCharDelayTime; }
    void setWTOCharDelayTime(uint32_t value);
    uint16_t WTOExtraDelayTime() const { return FWTOExtraDelayTime; }
    void setWTOExtraDelayTime(uint16_t value);
    // When set, a change of BaudRate sets both character delays from the rate.
    bool XTOAuto() const { return FXTOAuto; }
    void setXTOAuto(bool value);

    // Control lines; setting them does nothing while the port is closed.
    bool RTSState() const { return FRTSState; }
    void setRTSState(bool value);
    bool DTRState() const { return FDTRState; }
    void setDTRState(bool value);
    bool BREAKState() const { return FBREAKState; }
    void setBREAKState(bool value);

    // Line state, written by the worker.
    bool CTSState() const { return FCTSState.load(); }
    bool DSRState() const { return FDSRState.load(); }
    bool RLSDState() const { return FRLSDState.load(); }
    bool RingState() const { return FRingState.load(); }
    uint32_t CommError() const { return FCommError.load(); }
    uint8_t CommStateFlags() const { return FCommStateFlags.load(); }
    uint32_t CommStateInQueue() const { return FCommStateInQueue.load(); }
    uint32_t CommStateOutQueue() const { return FCommStateOutQueue.load(); }
    uint32_t ModemState() const { return FModemState.load(); }
    uint32_t CommEvent() const { return FCommEvent.load(); }

    uint8_t ErrorNoise() const { return FErrorNoise; }
    void setErrorNoise(uint8_t value) { FErrorNoise = value; }
    // When set, the worker reads the waiting bytes at once and clears it.
    bool ReadRequest() const { return FReadRequest.load(); }
    void setReadRequest(bool value);

    // The transmit side is not provided: nothing is ever sent.
    bool SendInProgress() const { return false; }
    uint32_t WrittenBytes() const { return 0; }

    // The system's text for the last failure this component reported (for messages such
    // as "cannot open /dev/ttyUSB0: No such file or directory").
    const QString& LastErrorText() const { return FLastErrorText; }

    // Received blocks, oldest first. Size and error bits give -1 when none is queued;
    // TakeClusterString removes the oldest block and gives all its bytes (zero bytes
    // included), or an empty string when none is queued. None of them waits for data.
    int32_t PeekClusterSize() const;
    int64_t PeekClusterError() const;
    std::string TakeClusterString();

signals:
    void OnCommEvent(QObject* Sender);
    void OnCommStat(QObject* Sender);
    void OnTxQueueEmptyEvent(QObject* Sender);
    void OnBreakEvent(QObject* Sender);
    void OnCTSEvent(QObject* Sender);
    void OnDSREvent(QObject* Sender);
    void OnLineErrorEvent(QObject* Sender);
    void OnRingEvent(QObject* Sender);
    void OnRLSDEvent(QObject* Sender);
    void OnRxClusterEvent(QObject* Sender);
    void OnRxCharEvent(QObject* Sender);
    void OnRxEventCharEvent(QObject* Sender);
    // Sender is the owner given at construction, not the component.
    void OnProcessError(QObject* Sender, quint32 Place, quint32 Code, const QString& Msg);

private:
    friend class ReceiveWorker;
    using Event = void (SerialPort::*)(QObject*);

    void Reactivate(bool wanted);
    void ApplyCommSettings();
    void ApplyAutoTimeouts();
    void EnableCommEvents();
    void ReportError(uint32_t place, uint32_t code, const QString& msg, uint8_t level);
    // Reports a failed back-end call with its code, keeping its text.
    void reportFailure(uint32_t place, const SerialStatus& status, const char* msg);
    void applyIfOpen();

    void driveRts(bool value);
    void driveDtr(bool value);
    void driveBreak(bool value);

    // Main-thread ends of the worker's hand-overs.
    void DeliverCluster(std::unique_ptr<ReceivedBlock> cluster);
    // Fires the events of the line events in `mask`, in a fixed order, then OnCommEvent.
    void fireLineEvents(uint32_t mask);
    // The line events (comm::EV_*) whose event has a handler.
    uint32_t assignedLineEvents() const;
    template <typename Signal> bool isAssigned(Signal signal) const {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    }
    // Runs the hand-overs the worker has posted to this object and is blocked on.
    void serveHandOvers();
    // Waits up to `ms` for `flag` to become `wanted`, serving hand-overs meanwhile.
    bool waitForWorker(const std::atomic<bool>& flag, bool wanted, int ms);

    std::unique_ptr<SerialBackend> FBackend;
    std::unique_ptr<ReceiveWorker> FWorker;
    std::deque<std::unique_ptr<ReceivedBlock>> FClusterList;

    std::atomic<bool> FActive{false};
    uint32_t FComHandle = comm::INVALID_HANDLE;
    QString FCommPort = QStringLiteral("COM2");
    uint32_t FBaudRate = 9600;
    uint8_t FParityType = 0;
    char FParityErrorChar = 0;
    bool FParityErrorReplacement = false;
    uint8_t FStopBits = 0;
    uint8_t FDataBits = 8;
    char FXONChar = 17;
    char FXOFFChar = 19;
    uint8_t FXONLimDiv = 33;
    uint8_t FXOFFLimDiv = 33;
    int32_t FFlowControl = 0;
    bool FStripNullChars = false;
    char FEventChar = 0;
    std::atomic<uint32_t> FRTOCharDelayTime{1100};
    std::atomic<uint16_t> FRTOExtraDelayTime{250};
    std::atomic<uint16_t> FClusterSize{3072};
    uint16_t FRxQueueSize = 4096;
    uint16_t FTxQueueSize = 4096;
    uint32_t FWTOCharDelayTime = 1100;
    uint16_t FWTOExtraDelayTime = 250;
    bool FXTOAuto = true;
    bool FRTSState = true;
    bool FDTRState = true;
    bool FBREAKState = false;
    std::atomic<bool> FCTSState{false};
    std::atomic<bool> FDSRState{false};
    std::atomic<bool> FRLSDState{false};
    std::atomic<bool> FRingState{false};
    uint8_t FErrorNoise = 255;
    std::atomic<bool> FReadRequest{false};
    std::atomic<uint32_t> FCommError{0};
    std::atomic<uint8_t> FCommStateFlags{0};
    std::atomic<uint32_t> FCommStateInQueue{0};
    std::atomic<uint32_t> FCommStateOutQueue{0};
    std::atomic<uint32_t> FModemState{0};
    std::atomic<uint32_t> FCommEvent{0};
    QString FLastErrorText;

    // Hand-over steps running on this thread right now: the worker waits for them.
    int FHandOverDepth = 0;
    std::atomic<bool> FThreadBusy{false};
    std::atomic<bool> FThreadDone{false};
    std::atomic<bool> FDestroying{false};
};

} // namespace rovan
