#pragma once

#include <cerrno>
#include <cstdint>
#include <string>

namespace rovan {

// The comm constants the component works with. They keep the values of the classic comm
// interface so that masks and error bits mean the same on every back end.
namespace comm {

// Line events (event mask).
inline constexpr uint32_t EV_RXCHAR = 0x0001;
inline constexpr uint32_t EV_RXFLAG = 0x0002;
inline constexpr uint32_t EV_TXEMPTY = 0x0004;
inline constexpr uint32_t EV_CTS = 0x0008;
inline constexpr uint32_t EV_DSR = 0x0010;
inline constexpr uint32_t EV_RLSD = 0x0020;
inline constexpr uint32_t EV_BREAK = 0x0040;
inline constexpr uint32_t EV_ERR = 0x0080;
inline constexpr uint32_t EV_RING = 0x0100;
inline constexpr uint32_t ALL_EVENTS = 0x01FF;

// Modem input lines.
inline constexpr uint32_t MS_CTS_ON = 0x0010;
inline constexpr uint32_t MS_DSR_ON = 0x0020;
inline constexpr uint32_t MS_RING_ON = 0x0040;
inline constexpr uint32_t MS_RLSD_ON = 0x0080;

// Receive error bits.
inline constexpr uint32_t CE_RXOVER = 0x0001;
inline constexpr uint32_t CE_OVERRUN = 0x0002;
inline constexpr uint32_t CE_RXPARITY = 0x0004;
inline constexpr uint32_t CE_FRAME = 0x0008;
inline constexpr uint32_t CE_BREAK = 0x0010;
inline constexpr uint32_t RECEIVE_ERRORS = 0x001F;

// Purge flags.
inline constexpr uint32_t PURGE_TXABORT = 0x0001;
inline constexpr uint32_t PURGE_RXABORT = 0x0002;
inline constexpr uint32_t PURGE_TXCLEAR = 0x0004;
inline constexpr uint32_t PURGE_RXCLEAR = 0x0008;

// Flag word of the line settings.
inline constexpr uint32_t F_BINARY = 1u << 0;
inline constexpr uint32_t F_PARITY = 1u << 1;
inline constexpr uint32_t F_OUTX_CTS_FLOW = 1u << 2;
inline constexpr uint32_t F_OUTX_DSR_FLOW = 1u << 3;
inline constexpr uint32_t F_OUTX = 1u << 8;
inline constexpr uint32_t F_INX = 1u << 9;
inline constexpr uint32_t F_ERROR_CHAR = 1u << 10;
inline constexpr uint32_t F_NULL = 1u << 11;
inline constexpr uint32_t F_RTS_CONTROL_MASK = 3u << 12;
inline constexpr uint32_t F_RTS_CONTROL_HANDSHAKE = 2u << 12;

inline constexpr uint32_t MAXDWORD = 0xFFFFFFFFu;
// A wait without time-out.
inline constexpr uint32_t INFINITE = 0xFFFFFFFFu;
inline constexpr uint32_t INVALID_HANDLE = 0xFFFFFFFFu;

} // namespace comm

// Outcome of a back-end call: 0 for success, otherwise an errno value with the system's
// text for it, taken when the call failed (the next system call may change errno).
struct SerialStatus {
    uint32_t code = 0;
    std::string text;

    bool ok() const { return code == 0; }
    // The operation was started and completes later (the asynchronous read or wait).
    bool pending() const { return code == EINPROGRESS; }
    // A pending read that was cancelled by closing or purging the port.
    bool aborted() const { return code == ECANCELED; }

    static SerialStatus success() { return {}; }
    // Started, not failed: it carries no message (looking one up costs more than the wait
    // it announces, and the worker announces one at every pass).
    static SerialStatus inProgress() { return {EINPROGRESS, {}}; }
    static SerialStatus error(int errnoValue);
    static SerialStatus fromErrno() { return error(errno); }
};

// The line settings record (baud rate, framing, flow control, special characters).
struct LineSettings {
    uint32_t baudRate = 0;
    uint32_t flags = 0; // comm::F_* bits
    uint16_t xonLim = 0;
    uint16_t xoffLim = 0;
    uint8_t byteSize = 8;
    uint8_t parity = 0;   // 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t stopBits = 0; // 0 one, 1 one and a half, 2 two
    char xonChar = 0;
    char xoffChar = 0;
    char errorChar = 0;
    char eofChar = 0;
    char evtChar = 0;

    bool operator==(const LineSettings&) const = default;
};

struct CommTimeouts {
    uint32_t readIntervalTimeout = 0;
    uint32_t readTotalTimeoutMultiplier = 0;
    uint32_t readTotalTimeoutConstant = 0;
    uint32_t writeTotalTimeoutMultiplier = 0;
    uint32_t writeTotalTimeoutConstant = 0;

    bool operator==(const CommTimeouts&) const = default;
};

// Status flags and queue counts of the driver.
struct ComStat {
    uint32_t flags = 0;
    uint32_t inQueue = 0;
    uint32_t outQueue = 0;

    bool operator==(const ComStat&) const = default;
};

enum class EscapeFunction { SetRts, ClrRts, SetDtr, ClrDtr, SetBreak, ClrBreak };

// What ended a wait for the pending read and/or line-event wait.
enum class WaitResult { ReadDone, EventDone, Timeout, Failed };

// The operations the serial component needs from the platform. The main thread opens,
// configures and closes the device; the receive worker polls, reads and waits on it at
// the same time, so every implementation must allow calls from both threads.
class SerialBackend {
public:
    virtual ~SerialBackend() = default;

    // Completion and wake-up objects, made once per component.
    virtual SerialStatus createEvents() = 0;
    virtual SerialStatus releaseEvents() = 0;

    // Opens the named port exclusively; a port in use by anyone else fails.
    virtual SerialStatus open(const std::string& portName) = 0;
    virtual SerialStatus close() = 0;
    // A number identifying the open device, comm::INVALID_HANDLE when closed.
    virtual uint32_t handle() const = 0;

    virtual SerialStatus setupQueues(uint32_t rxSize, uint32_t txSize) = 0;
    virtual SerialStatus getLineSettings(LineSettings& settings) = 0;
    virtual SerialStatus setLineSettings(const LineSettings& settings) = 0;
    virtual SerialStatus getTimeouts(CommTimeouts& timeouts) = 0;
    virtual SerialStatus setTimeouts(const CommTimeouts& timeouts) = 0;

    // Selects the line events a wait reports; any call ends a pending wait with mask 0.
    virtual SerialStatus setEventMask(uint32_t mask) = 0;
    // Starts a wait for line events: success when events were already there (mask
    // written), pending when the wait goes on, else the failure.
    virtual SerialStatus startWaitEvent(uint32_t& mask) = 0;
    // Reads at most `count` bytes of what is waiting, never waiting for more. Success with
    // the byte count, pending (completed later, see readResult), or the failure.
    virtual SerialStatus read(char* buffer, uint32_t count, uint32_t& bytesRead) = 0;
    // Outcome of a completed pending read.
    virtual SerialStatus readResult(uint32_t& bytesRead) = 0;
    // Waits up to timeoutMs (comm::INFINITE: without time-out) for the pending read and/or
    // event wait to complete. The read wins when both are done. EventDone writes the mask;
    // Failed writes the failure. A wait without time-out ends at the latest when a byte
    // arrives in an empty receive queue (with EV_RXCHAR when the mask has it, else with
    // Timeout), and at once, with Timeout, when bytes are waiting already: the caller
    // looks at them first. A back end that has to look for some line events itself may
    // end it with Timeout now and then. With bytes waiting and `wakeAtBytes` above their
    // number, a wait with time-out also ends once the queue holds `wakeAtBytes` bytes,
    // where the back end can do that (wakesAtQueueSize), and at once when it holds them
    // already; 0 asks for no such end.
    virtual WaitResult waitPending(bool readPending, bool eventPending, uint32_t timeoutMs,
                                   uint32_t wakeAtBytes, uint32_t& eventMask,
                                   SerialStatus& failure) = 0;
    // Ends a wait in progress, or else the next one, at once with EventDone and mask 0, as a
    // changed event mask does: the caller looks at the line and its settings again.
    virtual void interruptWait() = 0;
    // Whether a wait can end when the receive queue reaches `bytes` bytes. When it cannot,
    // the caller has to look at a growing queue again and again to catch that moment.
    virtual bool wakesAtQueueSize(uint32_t bytes) const = 0;

    // Returns and clears the receive-error bits (comm::CE_*), with the queue counts.
    virtual SerialStatus clearError(uint32_t& errors, ComStat& stat) = 0;
    // The modem input lines (comm::MS_*).
    virtual SerialStatus modemStatus(uint32_t& status) = 0;
    virtual SerialStatus escape(EscapeFunction function) = 0;
    virtual SerialStatus purge(uint32_t flags) = 0;

    // Milliseconds of a monotonic clock; wraps around at 2^32.
    virtual uint32_t tickMs() = 0;
};

} // namespace rovan
