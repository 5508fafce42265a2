#pragma once

#include "serial/serial_backend.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace rovan {

// "COMn" (any case, n >= 1) names /dev/ttyS(n-1); a name holding a "/" is a path as it is
// (a relative one from the current folder); any other name is taken from /dev ("ttyUSB0" is
// /dev/ttyUSB0).
std::string posixDevicePath(const std::string& portName);

// A POSIX terminal device (serial port, USB adapter, pseudo-terminal) through termios.
// Opened non-blocking, without becoming the controlling terminal, close-on-exec and
// exclusively (TIOCEXCL and an flock, so a second program or a second open fails). Reads
// never wait. A wait polls the device together with a wake-up descriptor, so that
// changing the event mask, purging or closing ends it at once.
//
// A wait watches the device whatever the event mask and takes every byte from it as it
// comes into a receive queue of its own, which reads empty first: bytes not read yet are
// then no longer lost when the device goes away (the kernel drops what a hung-up terminal
// still holds). A wait without time-out sleeps until a byte arrives in the empty receive
// queue or the wake-up descriptor fires; a wait for waiting bytes to reach a size ends when
// the queue reaches it. Modem line
// changes announce themselves to no descriptor: when the device has modem lines and the
// mask asks for their events, such a wait looks at the lines once a second.
//
// Pseudo-terminals and some adapters have no modem lines: there the lines read as all off
// and driving them succeeds without effect. Once the device has gone (unplugged, or the
// far end of a pseudo-terminal closed), the status calls give an empty line (and the bytes
// taken before, which reads still hand out) and each wait sleeps its time-out (a wait
// without time-out none) and then fails with EIO, so the worker reports the loss once per
// pass and never spins.
class PosixSerialBackend final : public SerialBackend {
public:
    PosixSerialBackend() = default;
    ~PosixSerialBackend() override;

    PosixSerialBackend(const PosixSerialBackend&) = delete;
    PosixSerialBackend& operator=(const PosixSerialBackend&) = delete;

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
    // Failure of a call on the device; an errno that means the device has gone marks it.
    SerialStatus deviceFailure(int error);
    void signalWake();
    void drainWake();
    // Sleeps up to `timeoutMs` (comm::INFINITE: until woken) on the wake-up descriptor
    // alone; true when woken.
    bool sleepOnWake(uint32_t timeoutMs);
    // The line events since the last wait that polling cannot see: modem line changes and
    // bytes that arrived while the device was not watched.
    uint32_t eventsSinceLastWait(uint32_t queuedBefore);
    // Moves what the device holds (one read's worth) into FIn; false (the device marked gone
    // where the error says so) when it cannot be read.
    bool takeFromDevice(int fd);
    // Up to `count` bytes of FIn into `buffer`, removed from it; how many.
    uint32_t takeTaken(char* buffer, uint32_t count);
    // Bytes waiting: those taken and those the device still holds.
    bool queuedBytes(int fd, uint32_t& queued, SerialStatus& failure);

    std::atomic<int> FFd{-1};
    std::atomic<int> FWakeFd{-1};
    std::atomic<bool> FGone{false};
    std::atomic<uint32_t> FEventMask{0};
    // Whether the device has modem lines (pseudo-terminals have none).
    std::atomic<bool> FHasModemLines{true};
    // Error counters of the UART driver, to turn increments into error bits (pseudo-
    // terminals and many USB adapters keep none).
    std::atomic<bool> FHasCounters{true};
    std::mutex FCountMutex;
    bool FCountsKnown = false;
    int FFrame = 0, FOverrun = 0, FParity = 0, FBreak = 0, FBufferOverrun = 0;
    // Modem lines at the end of the last wait (worker only).
    uint32_t FLastModem = 0;
    CommTimeouts FTimeouts;
    // Bytes taken from the device by a wait and not read yet (the worker reads, the main
    // thread purges and closes).
    std::mutex FInMutex;
    std::string FIn;
};

// The back end of this platform.
std::unique_ptr<SerialBackend> makeDefaultSerialBackend();

} // namespace rovan
