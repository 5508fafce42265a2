#pragma once

#include "serial/serial_backend.h"
#include "serial/received_block.h"

#include <QThread>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace rovan {

class SerialPort;

// The receive worker of a SerialPort. While the port is open it watches the line (modem
// lines, error bits, queue counts, line events), reads the waiting bytes when the cutting
// rule says so, and hands every block, event and report over to the port's thread,
// waiting until that thread has run it. While the port is closed it idles.
class ReceiveWorker : public QThread {
public:
    explicit ReceiveWorker(SerialPort& port);

    // Ends an idle sleep at once (the port was opened, or the thread should end).
    void wake();

protected:
    void run() override { Execute(); }

private:
    void Execute();
    // One pass against the open port.
    void runPass();
    void PollLineStatus();
    void TryRead();
    void MakeCluster(uint32_t bytesRead);
    // Reads and delivers every byte waiting now, due or not (before a failure is reported).
    void handOverWaiting();
    void FinishRead();
    // False when the wait could not be started.
    bool StartWaitCommEvent();
    void FinishWaitCommEvent();
    void DispatchCommEvent(uint32_t mask);
    void waitForPending();
    // How long the next wait may last: 75 ms, or less when waiting bytes come due; with no
    // bytes waiting, without time-out, but 75 ms after a failure.
    uint32_t waitTimeoutMs();

    // Runs `step` on the port's thread and waits until it has run (or was dropped).
    void handOver(const std::function<void()>& step);
    void report(uint32_t place, const SerialStatus& status, const char* msg);
    // Sleeps up to `ms` (< 0: without time-out) or until wake().
    void idleSleep(int ms);

    SerialPort& FPort;
    SerialBackend& FBackend;

    // State of the running loop.
    bool readPending = false;
    bool waitPending = false;
    uint32_t eventMask = 0;
    uint32_t modemStatus = 0;
    // Receive-error bits seen since the last block was made. A later poll clears the
    // driver's bits, so they are collected here until the bytes they came with are read.
    uint32_t lineErrors = 0;
    ComStat comStat;
    uint32_t referenceTick = 0;
    std::vector<char> readBuffer;
    uint32_t bytesRead = 0;
    // Bytes the cutting rule left in the driver's queue in this pass.
    uint32_t unreadBytes = 0;
    // A failure was reported since the last wait began. The next wait then lasts 75 ms at
    // most, so a failure that lasts is reported at that pace, neither in a loop nor once.
    bool failedSinceWait = false;

    std::unique_ptr<ReceivedBlock> FCluster;

    std::mutex FWakeMutex;
    std::condition_variable FWakeCondition;
    bool FWakeRequested = false;
};

} // namespace rovan
