#pragma once

#include "serial/serial_backend.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rovan {

// A scriptable stand-in for a serial device, for fault tests of the component and its
// worker: every call can be made to fail with a chosen error, incoming bytes, line errors,
// modem lines and line events are scripted, reads can be made to complete later, and the
// millisecond clock is set by hand (it may wrap). Waits end early whenever the script
// changes something (a scripted failure included), so a worker reacts at once without
// relying on real time.
class FakeSerialBackend final : public SerialBackend {
public:
    enum class Op {
        CreateEvents,
        ReleaseEvents,
        Open,
        Close,
        SetupQueues,
        GetLineSettings,
        SetLineSettings,
        GetTimeouts,
        SetTimeouts,
        SetEventMask,
        StartWaitEvent,
        Read,
        ReadResult,
        Wait,
        ClearError,
        ModemStatus,
        SetRts,
        ClrRts,
        SetDtr,
        ClrDtr,
        SetBreak,
        ClrBreak,
        Purge,
    };

    // What the device looks like from outside.
    struct Snapshot {
        bool open = false;
        std::string portName;
        int openCalls = 0;
        int closeCalls = 0;
        uint32_t rxQueueSize = 0;
        uint32_t txQueueSize = 0;
        int setupQueueCalls = 0;
        LineSettings lineSettings;
        int lineSettingsWrites = 0;
        CommTimeouts timeouts;
        uint32_t eventMask = 0;
        bool rts = false;
        bool dtr = false;
        bool breakOn = false;
        std::vector<uint32_t> purges;
        std::size_t waitingBytes = 0;
    };

    // The next `times` calls of `op` fail with `error` (times < 0: every call until
    // clearFailures()).
    void failOperation(Op op, int error, int times = 1);
    void clearFailures();

    // Bytes arrive in the driver's receive queue, with receive-error bits (comm::CE_*).
    void pushIncoming(std::string_view bytes, uint32_t errors = 0);
    void setModemLines(uint32_t status);
    void setQueueCounts(uint32_t outQueue, uint32_t statusFlags);
    // Line events happen (those enabled by the event mask count).
    void raiseEvents(uint32_t mask);

    // From now on reads are started and completed later by completeRead().
    void setReadsPending(bool pending);
    bool readIsPending() const;
    // Completes the pending read with up to `count` of the waiting bytes.
    void completeRead(uint32_t count);

    // While set, waits ignore their time-out, wake-ups and completions (a stuck driver).
    void setWaitsHang(bool hang);
    // Ends a wait in progress with Timeout, as if its time-out had passed (for tests that
    // let the worker run passes while nothing happens).
    void endWait();

    void setClock(uint32_t ms);
    void advanceClock(uint32_t ms);

    Snapshot snapshot() const;
    // Number of clearError() calls: every pass of the worker makes at least one.
    uint64_t polls() const;

    SerialStatus createEvents() override;
    SerialStatus releaseEvents() override;
    SerialStatus open(const std::string& portName) override;
    SerialStatus close() override;
    uint32_t handle() const override;
    SerialStatus setupQueues(uint32_t rxSize, uint32_t txSize) override;
    SerialStatus getLineSettings(LineSettings& settings) override;
    SerialStatus setLineSettings(const LineSettings& settings) override;
    SerialStatus getTimeouts(CommTimeouts& timeouts) override;
    SerialStatus setTimeouts(const CommTimeouts& timeouts) override;
    SerialStatus setEventMask(uint32_t mask) override;
    SerialStatus startWaitEvent(uint32_t& mask) override;
    SerialStatus read(char* buffer, uint32_t count, uint32_t& bytesRead) override;
    SerialStatus readResult(uint32_t& bytesRead) override;
    WaitResult waitPending(bool readPending, bool eventPending, uint32_t timeoutMs,
                           uint32_t wakeAtBytes, uint32_t& eventMask,
                           SerialStatus& failure) override;
    void interruptWait() override;
    bool wakesAtQueueSize(uint32_t bytes) const override;
    SerialStatus clearError(uint32_t& errors, ComStat& stat) override;
    SerialStatus modemStatus(uint32_t& status) override;
    SerialStatus escape(EscapeFunction function) override;
    SerialStatus purge(uint32_t flags) override;
    uint32_t tickMs() override;

private:
    struct Failure {
        int error = 0;
        int times = 0;
    };

    // Takes one scripted failure of `op`, if any (lock held).
    bool takeFailure(Op op, SerialStatus& status);
    // Ends a pending wait for line events with mask 0 and wakes every waiter (lock held).
    void endWaitLocked();
    // Hands `events` to a pending wait, or keeps them for the next one (lock held).
    void signalEvents(uint32_t events);
    // Ends a pending read as cancelled (lock held).
    void abortRead();
    std::size_t takeBytes(char* buffer, std::size_t count);

    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    uint64_t FGeneration = 0;     // bumped on every scripted change
    uint64_t FSeenGeneration = 0; // FGeneration when the last wait returned
    std::map<Op, Failure> FFailures;
    Snapshot FState;
    std::string FQueue;
    uint32_t FErrors = 0;
    uint32_t FModem = 0;
    uint32_t FOutQueue = 0;
    uint32_t FStatusFlags = 0;
    uint32_t FClock = 0;
    uint64_t FPolls = 0;

    uint32_t FStoredEvents = 0; // events that happened while no wait was pending
    bool FWaitActive = false;
    bool FWaitDone = false;
    uint32_t FWaitMask = 0;

    bool FReadsPending = false;
    bool FReadActive = false;
    bool FReadDone = false;
    char* FReadBuffer = nullptr;
    uint32_t FReadCount = 0;
    uint32_t FReadGot = 0;
    SerialStatus FReadStatus;

    bool FHang = false;
};

} // namespace rovan
