/*
 * Implements a scripted serial device behind the SerialBackend interface, with all state guarded
 * by one mutex. Test-side setters change that state, bump FGeneration and notify FChanged, so a
 * worker blocked in waitPending wakes and sees the change at once. Each backend call first
 * consumes any scripted failure for its Op, then rejects a closed device with EBADF, then acts on
 * the shared state. Line events that arrive while no event wait is pending are stored and handed
 * to the next startWaitEvent. Pending reads keep the caller's buffer until completeRead, close or
 * purge ends them, and readResult collects the outcome.
 */
#include "fake_serial_backend.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace rovan {

namespace {

// Returned by handle() while the device is open; a closed device reports comm::INVALID_HANDLE.
constexpr uint32_t kFakeHandle = 3;

} // namespace

// Replaces any earlier script for `op`, since map assignment overwrites it. For example,
// failOperation(Op::Read, EIO, 2) fails the next two reads and lets the third one through. The
// generation bump wakes a blocked worker so it meets the failure without waiting out a time-out.
void FakeSerialBackend::failOperation(Op op, int error, int times) {
    const std::lock_guard lock(FMutex);
    FFailures[op] = Failure{error, times};
    ++FGeneration;
    FChanged.notify_all();
}

// Does not bump the generation, so a wait already in progress keeps waiting.
void FakeSerialBackend::clearFailures() {
    const std::lock_guard lock(FMutex);
    FFailures.clear();
}

// An entry whose count reached 0 stays in the map but no longer fires. A negative count is never
// decremented, so it fires on every call. The caller must hold FMutex.
bool FakeSerialBackend::takeFailure(Op op, SerialStatus& status) {
    const auto it = FFailures.find(op);
    if (it == FFailures.end() || it->second.times == 0) {
        return false;
    }
    status = SerialStatus::error(it->second.error);
    if (it->second.times > 0) {
        --it->second.times;
    }
    return true;
}

// Error bits accumulate by OR until clearError reports and zeroes them. Empty `bytes` with errors
// raises only EV_ERR. Both event bits are still filtered by the event mask in signalEvents.
void FakeSerialBackend::pushIncoming(std::string_view bytes, uint32_t errors) {
    const std::lock_guard lock(FMutex);
    FQueue.append(bytes);
    FErrors |= errors;
    uint32_t events = bytes.empty() ? 0 : comm::EV_RXCHAR;
    if (errors != 0) {
        events |= comm::EV_ERR;
    }
    signalEvents(events);
    ++FGeneration;
    FChanged.notify_all();
}

void FakeSerialBackend::setModemLines(uint32_t status) {
    const std::lock_guard lock(FMutex);
    FModem = status;
    ++FGeneration;
    FChanged.notify_all();
}

void FakeSerialBackend::setQueueCounts(uint32_t outQueue, uint32_t statusFlags) {
    const std::lock_guard lock(FMutex);
    FOutQueue = outQueue;
    FStatusFlags = statusFlags;
    ++FGeneration;
    FChanged.notify_all();
}

void FakeSerialBackend::raiseEvents(uint32_t mask) {
    const std::lock_guard lock(FMutex);
    signalEvents(mask);
    ++FGeneration;
    FChanged.notify_all();
}

// Only events enabled by the mask count: with mask EV_RXCHAR, raising EV_RXCHAR|EV_ERR keeps just
// EV_RXCHAR. A pending wait completes with these events. A completed but uncollected wait ORs them
// into its mask. With no wait pending, they are stored for the next startWaitEvent.
void FakeSerialBackend::signalEvents(uint32_t events) {
    events &= FState.eventMask;
    if (events == 0) {
        return;
    }
    if (FWaitActive) {
        FWaitActive = false;
        FWaitDone = true;
        FWaitMask = events;
    } else if (FWaitDone) {
        FWaitMask |= events;
    } else {
        FStoredEvents |= events;
    }
}

// Affects only reads started afterwards and wakes no waiter.
void FakeSerialBackend::setReadsPending(bool pending) {
    const std::lock_guard lock(FMutex);
    FReadsPending = pending;
}

bool FakeSerialBackend::readIsPending() const {
    const std::lock_guard lock(FMutex);
    return FReadActive && !FReadDone;
}

// Copies min(count, FReadCount) bytes into the buffer handed to read(). For example, with count
// 10, a read of 4 and 6 bytes queued, it copies 4 bytes and leaves 2 queued. It does nothing when
// no read is pending. The buffer given to read() must still be alive.
void FakeSerialBackend::completeRead(uint32_t count) {
    const std::lock_guard lock(FMutex);
    if (!FReadActive || FReadDone) {
        return;
    }
    FReadGot = static_cast<uint32_t>(takeBytes(FReadBuffer, std::min(count, FReadCount)));
    FReadStatus = SerialStatus::success();
    FReadDone = true;
    ++FGeneration;
    FChanged.notify_all();
}

// The caller holds the lock and notifies the waiters itself, as close() and purge() do.
void FakeSerialBackend::abortRead() {
    if (FReadActive && !FReadDone) {
        FReadGot = 0;
        FReadStatus = SerialStatus::error(ECANCELED);
        FReadDone = true;
    }
}

// Removes the copied bytes from the front of the queue, so later reads continue where this one
// stopped.
std::size_t FakeSerialBackend::takeBytes(char* buffer, std::size_t count) {
    const std::size_t n = std::min(count, FQueue.size());
    std::memcpy(buffer, FQueue.data(), n);
    FQueue.erase(0, n);
    return n;
}

void FakeSerialBackend::setWaitsHang(bool hang) {
    const std::lock_guard lock(FMutex);
    FHang = hang;
    ++FGeneration;
    FChanged.notify_all();
}

// Only bumps the generation: waitPending then finds it differs from FSeenGeneration and returns
// Timeout.
void FakeSerialBackend::endWait() {
    const std::lock_guard lock(FMutex);
    ++FGeneration;
    FChanged.notify_all();
}

void FakeSerialBackend::setClock(uint32_t ms) {
    const std::lock_guard lock(FMutex);
    FClock = ms;
    ++FGeneration;
    FChanged.notify_all();
}

void FakeSerialBackend::advanceClock(uint32_t ms) {
    const std::lock_guard lock(FMutex);
    FClock += ms; // wraps like the platform's tick counter
    ++FGeneration;
    FChanged.notify_all();
}

// FState does not track the receive queue, so waitingBytes is filled in at copy time.
FakeSerialBackend::Snapshot FakeSerialBackend::snapshot() const {
    const std::lock_guard lock(FMutex);
    Snapshot copy = FState;
    copy.waitingBytes = FQueue.size();
    return copy;
}

uint64_t FakeSerialBackend::polls() const {
    const std::lock_guard lock(FMutex);
    return FPolls;
}

// Only a scripted failure changes the result; otherwise the default-constructed status is
// returned.
SerialStatus FakeSerialBackend::createEvents() {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    takeFailure(Op::CreateEvents, status);
    return status;
}

SerialStatus FakeSerialBackend::releaseEvents() {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    takeFailure(Op::ReleaseEvents, status);
    return status;
}

// A scripted failure takes precedence over the EBUSY check, and openCalls counts only opens that
// succeed.
SerialStatus FakeSerialBackend::open(const std::string& portName) {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    if (takeFailure(Op::Open, status)) {
        return status;
    }
    if (FState.open) {
        return SerialStatus::error(EBUSY);
    }
    FState.open = true;
    FState.portName = portName;
    ++FState.openCalls;
    return status;
}

// An already closed device still consumes a scripted failure, but returns EBADF instead. Closing
// ends a pending event wait with mask 0 and cancels a pending read, so a blocked worker returns
// rather than waiting on a closed device.
SerialStatus FakeSerialBackend::close() {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    takeFailure(Op::Close, status); // the device is released even when closing reports an error
    if (!FState.open) {
        return SerialStatus::error(EBADF);
    }
    FState.open = false;
    ++FState.closeCalls;
    if (FWaitActive) {
        FWaitActive = false;
        FWaitDone = true;
        FWaitMask = 0;
    }
    abortRead();
    ++FGeneration;
    FChanged.notify_all();
    return status;
}

uint32_t FakeSerialBackend::handle() const {
    const std::lock_guard lock(FMutex);
    return FState.open ? kFakeHandle : comm::INVALID_HANDLE;
}

// Records the requested sizes for tests to inspect; they do not limit how many bytes pushIncoming
// may queue.
SerialStatus FakeSerialBackend::setupQueues(uint32_t rxSize, uint32_t txSize) {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    if (takeFailure(Op::SetupQueues, status)) {
        return status;
    }
    if (!FState.open) {
        return SerialStatus::error(EBADF);
    }
    FState.rxQueueSize = rxSize;
    FState.txQueueSize = txSize;
    ++FState.setupQueueCalls;
    return status;
}

SerialStatus FakeSerialBackend::getLineSettings(LineSettings& settings) {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    if (takeFailure(Op::GetLineSettings, status)) {
        return status;
    }
    if (!FState.open) {
        return SerialStatus::error(EBADF);
    }
    settings = FState.lineSettings;
    return status;
}

SerialStatus FakeSerialBackend::setLineSettings(const LineSettings& settings) {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    if (takeFailure(Op::SetLineSettings, status)) {
        return status;
    }
    if (!FState.open) {
        return SerialStatus::error(EBADF);
    }
    FState.lineSettings = settings;
    ++FState.lineSettingsWrites;
    return status;
}

SerialStatus FakeSerialBackend::getTimeouts(CommTimeouts& timeouts) {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    if (takeFailure(Op::GetTimeouts, status)) {
        return status;
    }
    if (!FState.open) {
        return SerialStatus::error(EBADF);
    }
    timeouts = FState.timeouts;
    return status;
}

SerialStatus FakeSerialBackend::setTimeouts(const CommTimeouts& timeouts) {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    if (takeFailure(Op::SetTimeouts, status)) {
        return status;
    }
    if (!FState.open) {
        return SerialStatus::error(EBADF);
    }
    FState.timeouts = timeouts;
    return status;
}

// Setting the mask drops stored events and ends a pending wait with mask 0. Events raised under
// the old mask therefore never reach a later wait.
SerialStatus FakeSerialBackend::setEventMask(uint32_t mask) {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    if (takeFailure(Op::SetEventMask, status)) {
        return status;
    }
    if (!FState.open) {
        return SerialStatus::error(EBADF);
    }
    FState.eventMask = mask;
    FStoredEvents = 0;
    endWaitLocked();
    return status;
}

// Stored events complete the call at once with the status unchanged. Otherwise the wait becomes
// pending, `mask` is left unwritten, and the result arrives later through waitPending's EventDone.
SerialStatus FakeSerialBackend::startWaitEvent(uint32_t& mask) {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    if (takeFailure(Op::StartWaitEvent, status)) {
        return status;
    }
    if (!FState.open) {
        return SerialStatus::error(EBADF);
    }
    if (FStoredEvents != 0) {
        mask = FStoredEvents;
        FStoredEvents = 0;
        return status;
    }
    FWaitActive = true;
    FWaitDone = false;
    return SerialStatus::inProgress();
}

// In pending mode the buffer pointer is kept until completeRead or a cancel fills it. Otherwise
// the call returns whatever is queued at once, possibly 0 bytes.
SerialStatus FakeSerialBackend::read(char* buffer, uint32_t count, uint32_t& bytesRead) {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    if (takeFailure(Op::Read, status)) {
        return status;
    }
    if (!FState.open) {
        return SerialStatus::error(EBADF);
    }
    if (FReadsPending) {
        FReadActive = true;
        FReadDone = false;
        FReadBuffer = buffer;
        FReadCount = count;
        return SerialStatus::inProgress();
    }
    bytesRead = static_cast<uint32_t>(takeBytes(buffer, count));
    return status;
}

// A scripted failure is consumed even when no finished read exists. When one does exist, the
// failure discards its bytes while still clearing the read. Without a finished read the result is
// EINVAL.
SerialStatus FakeSerialBackend::readResult(uint32_t& bytesRead) {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    const bool failed = takeFailure(Op::ReadResult, status);
    if (!FReadActive || !FReadDone) {
        return failed ? status : SerialStatus::error(EINVAL);
    }
    FReadActive = false;
    FReadDone = false;
    FReadBuffer = nullptr;
    if (failed) {
        return status;
    }
    bytesRead = FReadGot;
    return FReadStatus;
}

void FakeSerialBackend::interruptWait() {
    const std::lock_guard lock(FMutex);
    endWaitLocked();
}

// Bumps the generation even when no wait is active, so the next waitPending returns Timeout at
// once.
void FakeSerialBackend::endWaitLocked() {
    if (FWaitActive) {
        FWaitActive = false;
        FWaitDone = true;
        FWaitMask = 0;
    }
    ++FGeneration;
    FChanged.notify_all();
}

bool FakeSerialBackend::wakesAtQueueSize(uint32_t /*bytes*/) const {
    return true; // every change of the script ends a wait, arriving bytes included
}

// Returns for the first of these conditions to hold: a finished read, then a finished event wait,
// then a generation change or the deadline. The deadline runs on steady_clock, not on the scripted
// FClock.
WaitResult FakeSerialBackend::waitPending(bool readPending, bool eventPending, uint32_t timeoutMs,
                                          uint32_t /*wakeAtBytes*/, uint32_t& eventMask,
                                          SerialStatus& failure) {
    std::unique_lock lock(FMutex);
    if (takeFailure(Op::Wait, failure)) {
        return WaitResult::Failed;
    }
    const bool endless = timeoutMs == comm::INFINITE;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Changes made since the last wait returned end this one too, as a signalled event
    // would: nothing the script does between two waits is missed.
    const auto seen = [this](WaitResult result) {
        FSeenGeneration = FGeneration;
        return result;
    };
    for (;;) {
        // A hanging wait ignores its deadline too, and rechecks only after a notification once
        // FHang has been cleared.
        if (FHang) {
            FChanged.wait(lock);
            continue;
        }
        // The read is reported but not cleared here; readResult must collect it before the next
        // read can start.
        if (readPending && FReadActive && FReadDone) {
            return seen(WaitResult::ReadDone);
        }
        if (eventPending && FWaitDone) {
            FWaitDone = false;
            eventMask = FWaitMask;
            return seen(WaitResult::EventDone);
        }
        // If a test pushed bytes after the last wait returned, the generations differ and this
        // wait returns Timeout straight away without blocking.
        if (FGeneration != FSeenGeneration ||
            (!endless && std::chrono::steady_clock::now() >= deadline)) {
            return seen(WaitResult::Timeout);
        }
        if (endless) {
            FChanged.wait(lock);
        } else {
            FChanged.wait_until(lock, deadline);
        }
    }
}

// The poll is counted before the failure and open checks, so failed polls also advance polls().
// Error bits are reported once and then cleared.
SerialStatus FakeSerialBackend::clearError(uint32_t& errors, ComStat& stat) {
    const std::lock_guard lock(FMutex);
    ++FPolls;
    SerialStatus status;
    if (takeFailure(Op::ClearError, status)) {
        return status;
    }
    if (!FState.open) {
        return SerialStatus::error(EBADF);
    }
    errors = FErrors;
    FErrors = 0;
    stat.flags = FStatusFlags;
    stat.inQueue = static_cast<uint32_t>(FQueue.size());
    stat.outQueue = FOutQueue;
    return status;
}

SerialStatus FakeSerialBackend::modemStatus(uint32_t& status) {
    const std::lock_guard lock(FMutex);
    SerialStatus result;
    if (takeFailure(Op::ModemStatus, result)) {
        return result;
    }
    if (!FState.open) {
        return SerialStatus::error(EBADF);
    }
    status = FModem;
    return result;
}

// Maps the function to its Op and line flag, defaulting to SetRts. The scripted failure is checked
// before the open check, so it fires even on a closed device.
SerialStatus FakeSerialBackend::escape(EscapeFunction function) {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    Op op = Op::SetRts;
    bool* line = &FState.rts;
    bool value = true;
    switch (function) {
    case EscapeFunction::SetRts:
        break;
    case EscapeFunction::ClrRts:
        op = Op::ClrRts;
        value = false;
        break;
    case EscapeFunction::SetDtr:
        op = Op::SetDtr;
        line = &FState.dtr;
        break;
    case EscapeFunction::ClrDtr:
        op = Op::ClrDtr;
        line = &FState.dtr;
        value = false;
        break;
    case EscapeFunction::SetBreak:
        op = Op::SetBreak;
        line = &FState.breakOn;
        break;
    case EscapeFunction::ClrBreak:
        op = Op::ClrBreak;
        line = &FState.breakOn;
        value = false;
        break;
    }
    if (takeFailure(op, status)) {
        return status;
    }
    if (!FState.open) {
        return SerialStatus::error(EBADF);
    }
    *line = value;
    return status;
}

// Flags are recorded only for an open device. Transmit flags are only recorded, while RXABORT
// cancels a pending read and RXCLEAR drops the queued bytes.
SerialStatus FakeSerialBackend::purge(uint32_t flags) {
    const std::lock_guard lock(FMutex);
    SerialStatus status;
    if (takeFailure(Op::Purge, status)) {
        return status;
    }
    if (!FState.open) {
        return SerialStatus::error(EBADF);
    }
    FState.purges.push_back(flags);
    if ((flags & comm::PURGE_RXABORT) != 0) {
        abortRead();
    }
    if ((flags & comm::PURGE_RXCLEAR) != 0) {
        FQueue.clear();
    }
    ++FGeneration;
    FChanged.notify_all();
    return status;
}

// Returns the hand-set clock, so time only advances through setClock and advanceClock.
uint32_t FakeSerialBackend::tickMs() {
    const std::lock_guard lock(FMutex);
    return FClock;
}

} // namespace rovan
