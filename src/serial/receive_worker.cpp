#include "serial/receive_worker.h"

#include "serial/cutting_rule.h"
#include "serial/serial_port.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace rovan {

namespace {

// The longest the worker sleeps while bytes wait that the cutting rule does not read yet
// and the back end cannot end the wait when they reach the block size, and after a failed
// wait (so a failure that lasts is reported at this pace, not in a loop). Where the back end
// can, the worker sleeps until the bytes are due or reach the block size; a read request or
// changed cutting settings end that wait. Otherwise it waits without time-out: arriving
// bytes, line events, a changed event mask, a purge and closing the port all end the wait.
constexpr uint32_t kLineWaitMs = 75;
constexpr uint32_t kStatusFlagsMask = 0xFF;

} // namespace

ReceiveWorker::ReceiveWorker(SerialPort& port) : FPort(port), FBackend(*port.FBackend) {}

void ReceiveWorker::wake() {
    const std::lock_guard lock(FWakeMutex);
    FWakeRequested = true;
    FWakeCondition.notify_all();
}

void ReceiveWorker::idleSleep(int ms) {
    std::unique_lock lock(FWakeMutex);
    if (ms < 0) {
        FWakeCondition.wait(lock, [this] { return FWakeRequested; });
    } else {
        FWakeCondition.wait_for(lock, std::chrono::milliseconds(ms),
                                [this] { return FWakeRequested; });
    }
    FWakeRequested = false;
}

void ReceiveWorker::Execute() {
    bool active = false;
    bool done = isInterruptionRequested();
    while (!done) {
        if (active) {
            FPort.FThreadBusy = true;
            runPass();
            if (!FPort.FActive.load() && !readPending && !waitPending) {
                active = false;
            }
        } else {
            FPort.FThreadBusy = false;
            active = FPort.FActive.load();
            if (active) {
                referenceTick = FBackend.tickMs();
                lineErrors = 0;
                failedSinceWait = false;
            } else {
                idleSleep(-1); // opening the port and ending the thread wake it
            }
        }
        if (isInterruptionRequested() && !active) {
            done = true;
        }
    }
    FPort.FThreadDone = true;
    FPort.FThreadBusy = false;
}

void ReceiveWorker::runPass() {
    PollLineStatus();
    // Nothing is ever sent, so there is no write to check.
    unreadBytes = 0;
    if (!readPending && FPort.FActive.load()) {
        TryRead();
    }
    bool waitRefused = false;
    if (!waitPending && FPort.FActive.load()) {
        waitRefused = !StartWaitCommEvent();
    }
    if (readPending || waitPending) {
        waitForPending();
    } else if (waitRefused) {
        // The wait could not be started: pause as a wait would, instead of spinning
        // through passes (and reports) as fast as the processor allows.
        idleSleep(static_cast<int>(kLineWaitMs));
    }
}

void ReceiveWorker::PollLineStatus() {
    // Closed while this pass waited for a handler: there is no line to look at.
    if (FBackend.handle() == comm::INVALID_HANDLE) {
        return;
    }
    uint32_t status = 0;
    if (const SerialStatus result = FBackend.modemStatus(status); !result.ok()) {
        report(9905, result, "Error getting ModemStatus");
    } else {
        FPort.FModemState = status;
        modemStatus = status;
    }

    uint32_t errors = 0;
    ComStat stat;
    if (const SerialStatus result = FBackend.clearError(errors, stat); !result.ok()) {
        report(9803, result, "Error ClearCommError");
        return;
    }
    lineErrors |= errors;
    comStat = stat;
    const auto flags = static_cast<uint8_t>(stat.flags & kStatusFlagsMask);
    if (errors != FPort.FCommError.load() || flags != FPort.FCommStateFlags.load() ||
        stat.inQueue != FPort.FCommStateInQueue.load() ||
        stat.outQueue != FPort.FCommStateOutQueue.load()) {
        FPort.FCommError = errors;
        FPort.FCommStateFlags = flags;
        FPort.FCommStateInQueue = stat.inQueue;
        FPort.FCommStateOutQueue = stat.outQueue;
        if (FPort.isAssigned(&SerialPort::OnCommStat)) {
            handOver([this] { emit FPort.OnCommStat(&FPort); });
        }
    }
}

void ReceiveWorker::TryRead() {
    const uint32_t waiting = comStat.inQueue;
    if (waiting == 0) {
        referenceTick = FBackend.tickMs();
        // Error bits that came with no bytes have nothing to travel with.
        lineErrors = 0;
        return;
    }
    const CutTiming timing{FPort.FClusterSize.load(), FPort.FRTOCharDelayTime.load(),
                           FPort.FRTOExtraDelayTime.load()};
    const uint32_t now = FBackend.tickMs();
    if (!shouldCut(waiting, now - referenceTick, FPort.FReadRequest.load(), lineErrors, timing)) {
        unreadBytes = waiting;
        return;
    }
    readBuffer.assign(waiting, 0);
    bytesRead = 0;
    const SerialStatus result = FBackend.read(readBuffer.data(), waiting, bytesRead);
    if (result.ok()) {
        FPort.FReadRequest = false;
        MakeCluster(bytesRead);
        readBuffer = {};
        referenceTick = FBackend.tickMs();
    } else if (result.pending()) {
        readPending = true;
    } else {
        FPort.FReadRequest = false;
        readBuffer = {};
        report(9804, result, "Error reading Data");
    }
}

void ReceiveWorker::handOverWaiting() {
    const uint32_t waiting = comStat.inQueue;
    if (waiting == 0 || readPending || !FPort.FActive.load()) {
        return;
    }
    readBuffer.assign(waiting, 0);
    bytesRead = 0;
    const SerialStatus result = FBackend.read(readBuffer.data(), waiting, bytesRead);
    if (result.pending()) {
        readPending = true; // delivered by FinishRead
        return;
    }
    if (result.ok() && bytesRead > 0) {
        MakeCluster(bytesRead);
        referenceTick = FBackend.tickMs();
    }
    readBuffer = {};
}

void ReceiveWorker::MakeCluster(uint32_t count) {
    if (FPort.FDestroying.load()) {
        return;
    }
    const std::size_t size = std::min<std::size_t>(count, readBuffer.size());
    FCluster = std::make_unique<ReceivedBlock>(std::string(readBuffer.data(), size), lineErrors);
    lineErrors = 0;
    handOver([this] { FPort.DeliverCluster(std::move(FCluster)); });
    FCluster.reset(); // still here only when the hand-over was dropped
}

void ReceiveWorker::FinishRead() {
    bytesRead = 0;
    const SerialStatus result = FBackend.readResult(bytesRead);
    if (result.ok()) {
        FPort.FReadRequest = false;
        MakeCluster(bytesRead);
        readBuffer = {};
        referenceTick = FBackend.tickMs();
    } else {
        readBuffer = {};
        if (result.aborted()) {
            report(9907, result, "Error read aborted");
        } else {
            report(9908, result, "Error getting Overlappedresult");
        }
    }
    readPending = false;
}

bool ReceiveWorker::StartWaitCommEvent() {
    uint32_t mask = 0;
    const SerialStatus result = FBackend.startWaitEvent(mask);
    if (result.ok()) {
        eventMask = mask;
        DispatchCommEvent(eventMask);
    } else if (result.pending()) {
        waitPending = true;
    } else {
        report(9907, result, "Error calling WaitCommEvent");
        return false;
    }
    return true;
}

void ReceiveWorker::FinishWaitCommEvent() {
    DispatchCommEvent(eventMask);
    waitPending = false;
}

void ReceiveWorker::waitForPending() {
    const bool both = readPending && waitPending;
    uint32_t mask = 0;
    SerialStatus failure;
    const uint32_t timeout = waitTimeoutMs();
    const uint32_t wakeAtBytes = unreadBytes > 0 ? FPort.FClusterSize.load() : 0;
    const WaitResult result =
        FBackend.waitPending(readPending, waitPending, timeout, wakeAtBytes, mask, failure);
    failedSinceWait = false;
    if (timeout == comm::INFINITE) {
        // Such a wait ends by the time a byte arrives in the empty queue: the queue was
        // empty until now, as a look at every moment would have seen.
        referenceTick = FBackend.tickMs();
    }
    // After a time-out nothing has happened: the next pass looks at the line right away.
    if (result != WaitResult::Timeout) {
        PollLineStatus();
    }
    switch (result) {
    case WaitResult::ReadDone:
        FinishRead();
        break;
    case WaitResult::EventDone:
        eventMask = mask;
        FinishWaitCommEvent();
        break;
    case WaitResult::Timeout:
        break;
    case WaitResult::Failed: {
        uint32_t place = 9913;
        if (both) {
            place = 9911;
            readPending = false;
            waitPending = false;
        } else if (readPending) {
            place = 9912;
            readPending = false;
        } else {
            waitPending = false;
        }
        readBuffer = {};
        // The failure may be the device going away, and its owner closes the port on the
        // report: what the line brought before goes to the port's thread first.
        handOverWaiting();
        report(place, failure, "Error getting Overlappedresult");
        break;
    }
    }
}

uint32_t ReceiveWorker::waitTimeoutMs() {
    if (unreadBytes == 0) {
        return failedSinceWait ? kLineWaitMs : comm::INFINITE;
    }
    // Bytes wait that are not due yet: sleep until they are (the device would report
    // them as readable at once, so waiting for input would only spin).
    const CutTiming timing{FPort.FClusterSize.load(), FPort.FRTOCharDelayTime.load(),
                           FPort.FRTOExtraDelayTime.load()};
    const uint32_t left = msUntilCut(unreadBytes, FBackend.tickMs() - referenceTick, timing);
    if (FBackend.wakesAtQueueSize(timing.clusterSize)) {
        return std::clamp<uint32_t>(left, 1, comm::INFINITE - 1);
    }
    return std::clamp<uint32_t>(left, 1, kLineWaitMs);
}

void ReceiveWorker::DispatchCommEvent(uint32_t mask) {
    if (FPort.FDestroying.load()) {
        return;
    }
    FPort.FCommEvent = mask;
    if ((mask & comm::EV_CTS) != 0) {
        FPort.FCTSState = (modemStatus & comm::MS_CTS_ON) != 0;
    }
    if ((mask & comm::EV_DSR) != 0) {
        FPort.FDSRState = (modemStatus & comm::MS_DSR_ON) != 0;
    }
    if ((mask & comm::EV_RING) != 0) {
        FPort.FRingState = (modemStatus & comm::MS_RING_ON) != 0;
    }
    if ((mask & comm::EV_RLSD) != 0) {
        FPort.FRLSDState = (modemStatus & comm::MS_RLSD_ON) != 0;
    }
    const uint32_t assigned = FPort.assignedLineEvents();
    if ((mask & assigned) != 0 || (mask != 0 && FPort.isAssigned(&SerialPort::OnCommEvent))) {
        handOver([this, mask] { FPort.fireLineEvents(mask); });
    }
}

void ReceiveWorker::report(uint32_t place, const SerialStatus& status, const char* msg) {
    failedSinceWait = true;
    // Nobody listening: the report would be dropped on the other side anyway.
    if (!FPort.isAssigned(&SerialPort::OnProcessError)) {
        return;
    }
    handOver([this, place, &status, msg] { FPort.reportFailure(place, status, msg); });
}

void ReceiveWorker::handOver(const std::function<void()>& step) {
    if (FPort.FDestroying.load()) {
        return;
    }
    QMetaObject::invokeMethod(
        &FPort,
        [this, &step] {
            ++FPort.FHandOverDepth;
            step();
            --FPort.FHandOverDepth;
        },
        Qt::BlockingQueuedConnection);
}

} // namespace rovan
