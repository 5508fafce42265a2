// The receive worker on the fake back end: the cutting rule against a hand-set clock, the
// delivery and the accessors, receive errors, pending reads, every report of the worker,
// line events, and closing or destroying the component while the worker is busy.

#include "fake_port_fixture.h"

#include <QDeadlineTimer>
#include <cerrno>
#include <string>

namespace rovan::test {
namespace {

using Op = FakeSerialBackend::Op;

class WorkerTest : public FakePortTest {
protected:
    void SetUp() override {
        // The clock is fixed at 1000 ms and only moves when a test moves it, so a cutting deadline
        // can pass only through setClock or advanceClock, never through wall time.
        applyMainWindowValues();
        takeBlocks();
        fake->setClock(1000);
    }

    // Waits, without running the event loop, until the worker has read everything: it
    // then sits in the hand-over of that block, which only this thread can run.
    void waitForReadWithoutDelivering() {
        // A 20 s limit, so a worker that never reads fails the assertion below instead of hanging
        // the test.
        const QDeadlineTimer deadline(20000);
        while (fake->snapshot().waitingBytes != 0 && !deadline.hasExpired()) {
            QThread::msleep(1);
        }
        ASSERT_EQ(fake->snapshot().waitingBytes, 0u);
        // The last byte can be gone before the worker has reached the hand-over; the extra 20 ms
        // lets it get there first.
        QThread::msleep(20);
    }

    // Opens the port with reads that complete later and starts one.
    void startPendingRead() {
        fake->setReadsPending(true);
        openPort();
        fake->pushIncoming("abc");
        port->setReadRequest(true);
        // From here on the read has been started but not completed; each test completes it, fails
        // it or closes the port while it waits.
        ASSERT_TRUE(waitUntil([&] { return fake->readIsPending(); }));
    }

    // Counts at least rather than exactly, so a later block does not fail the wait; false means
    // waitUntil gave up.
    bool waitForBlocks(std::size_t count) {
        return waitUntil([&] { return blocks.size() >= count; });
    }
};

TEST_F(WorkerTest, TheTailOfABurstIsReadOnceTheLineHasBeenQuietLongEnough) {
    openPort();
    // 60 bytes are due after 60 x 2.3 + 250 = 388 ms, counted from when the queue was last
    // seen empty; also across the wrap of the millisecond clock.
    for (const uint32_t start : {1000u, 0xFFFFFF00u}) {
        const std::size_t before = blocks.size();
        fake->setClock(start);
        runPasses();
        fake->pushIncoming(std::string(60, 'x'));
        runPasses();
        // At 388 ms the 60 bytes are exactly due but not yet past due; the block must come only
        // one millisecond later.
        fake->setClock(start + 388);
        runPasses();
        EXPECT_EQ(blocks.size(), before) << "not due yet, start " << start;

        fake->setClock(start + 389);
        ASSERT_TRUE(waitForBlocks(before + 1)) << "start " << start;
        EXPECT_EQ(blocks.back().size, 60);
        EXPECT_EQ(blocks.back().data, std::string(60, 'x'));
    }
}

TEST_F(WorkerTest, TheSizeThresholdReadsEverythingWaitingAsOneBlock) {
    openPort();
    // One push of 200 bytes crosses the 140-byte threshold in one step, so everything waiting is
    // read as a single block.
    fake->pushIncoming(std::string(200, 'a'));
    ASSERT_TRUE(waitForBlocks(1));
    EXPECT_EQ(blocks[0].size, 200) << "the size is a threshold, not a cap";

    // 139 bytes stay one below the threshold, and the clock does not move, so no pass may deliver
    // them; the next byte makes exactly 140.
    fake->pushIncoming(std::string(139, 'b'));
    runPasses();
    EXPECT_EQ(blocks.size(), 1u);
    fake->pushIncoming("b");
    ASSERT_TRUE(waitForBlocks(2));
    EXPECT_EQ(blocks[1].data, std::string(140, 'b'));
    EXPECT_EQ(blocks[1].error, 0);
}

TEST_F(WorkerTest, WithNothingWaitingTheWorkerSleepsUntilTheLineHasNews) {
    openPort();
    // Settled: no pass for 100 ms.
    const auto settled = [this] {
        // Retries until a whole 100 ms slice passes with the poll count unchanged, that is, until
        // the worker has stopped making passes.
        return waitUntil([this] {
            const uint64_t before = fake->polls();
            processEventsFor(100);
            return fake->polls() == before;
        });
    };
    ASSERT_TRUE(settled());
    uint64_t before = fake->polls();
    processEventsFor(300);
    EXPECT_EQ(fake->polls(), before) << "an idle line costs no passes";

    // A burst above the size threshold costs a pass or two, then the worker sleeps again.
    fake->pushIncoming(std::string(200, 'a'));
    ASSERT_TRUE(waitForBlocks(1));
    ASSERT_TRUE(settled());
    EXPECT_LE(fake->polls() - before, 6u) << "passes for one burst";
    before = fake->polls();
    processEventsFor(300);
    EXPECT_EQ(fake->polls(), before);

    // Waiting bytes are looked at again until the cutting rule reads them.
    fake->pushIncoming("abc");
    runPasses();
    EXPECT_EQ(blocks.size(), 1u);
    // 3 bytes x 2300 / 1000 gives 6 in integer division, plus 250 plus 1 makes 257 ms, just past
    // the 256.9 ms that the three bytes need.
    fake->advanceClock(3 * 2300 / 1000 + 250 + 1);
    ASSERT_TRUE(waitForBlocks(2));
    EXPECT_EQ(blocks[1].data, "abc");
}

TEST_F(WorkerTest, ClosingAnIdlePortNeverWaitsForTheWorker) {
    // Even rounds close an idle port; odd rounds first cross the threshold, so the block count
    // after round r is r / 2 + 1, for example 2 after round 3.
    for (int round = 0; round < 20; ++round) {
        openPort();
        if (round % 2 == 1) {
            fake->pushIncoming(std::string(140, 'x'));
            ASSERT_TRUE(waitForBlocks(static_cast<std::size_t>(round / 2 + 1)));
        }
        port->setActive(false);
        ASSERT_FALSE(port->Active());
    }
    // Report 104 is the warning that closing gave up waiting for the worker; any of them means a
    // close had to wait.
    EXPECT_TRUE(reportsAt(104).empty()) << "the worker was left in a wait";
}

TEST_F(WorkerTest, ReceiveErrorsForceTheWaitingBytesOutWithTheirBits) {
    openPort();
    for (const uint32_t bit :
         {comm::CE_RXOVER, comm::CE_OVERRUN, comm::CE_RXPARITY, comm::CE_FRAME, comm::CE_BREAK}) {
        const std::size_t before = blocks.size();
        // Eight bytes are far below the threshold and not due on the frozen clock, so only the
        // error bit can make them come out as a block.
        fake->pushIncoming("$GPRMC,1", bit);
        ASSERT_TRUE(waitForBlocks(before + 1)) << bit;
        EXPECT_EQ(blocks.back().data, "$GPRMC,1");
        EXPECT_EQ(blocks.back().error, bit);
    }
    fake->pushIncoming(std::string(140, 'c'));
    // Five error blocks plus this clean one make six.
    ASSERT_TRUE(waitForBlocks(6));
    EXPECT_EQ(blocks.back().error, 0) << "the bits travel with their own block only";
}

TEST_F(WorkerTest, ReadRequestReadsAtOnceAndIsClearedAfterwards) {
    openPort();
    fake->pushIncoming("abc");
    // The three bytes are not due on the frozen clock, so nothing arrives until the read request
    // forces the read.
    runPasses();
    EXPECT_TRUE(blocks.empty());
    port->setReadRequest(true);
    ASSERT_TRUE(waitForBlocks(1));
    EXPECT_EQ(blocks[0].data, "abc");
    EXPECT_FALSE(port->ReadRequest());
}

TEST_F(WorkerTest, BlocksKeepZeroBytesAndTheirFullLength) {
    openPort();
    // The length argument keeps the embedded zero bytes; built from the literal alone, the string
    // would end at its first zero.
    const std::string bytes("\0$GP\0\0RMC\0", 10);
    fake->pushIncoming(bytes);
    port->setReadRequest(true);
    ASSERT_TRUE(waitForBlocks(1));
    EXPECT_EQ(blocks[0].size, 10);
    EXPECT_EQ(blocks[0].data, bytes);
}

// Before any block, the peek calls return -1 and taking gives an empty string. Peeking leaves the
// oldest block in place; only TakeClusterString removes it and moves on to the next.
TEST_F(FakePortTest, BlocksAreTakenOldestFirstOneAtATime) {
    EXPECT_EQ(port->PeekClusterSize(), -1);
    EXPECT_EQ(port->PeekClusterError(), -1);
    EXPECT_EQ(port->TakeClusterString(), "");

    int events = 0;
    QObject::connect(port.get(), &SerialPort::OnRxClusterEvent, [&] { ++events; });
    openPort();
    fake->pushIncoming("first");
    port->setReadRequest(true);
    ASSERT_TRUE(waitUntil([&] { return events == 1; }));
    // The frame error forces this block out without a read request, as the receive-error test
    // above relies on.
    fake->pushIncoming("second", comm::CE_FRAME);
    ASSERT_TRUE(waitUntil([&] { return events == 2; }));

    EXPECT_EQ(port->PeekClusterSize(), 5);
    EXPECT_EQ(port->PeekClusterError(), 0);
    EXPECT_EQ(port->TakeClusterString(), "first");
    EXPECT_EQ(port->PeekClusterSize(), 6);
    EXPECT_EQ(port->PeekClusterError(), comm::CE_FRAME);
    EXPECT_EQ(port->TakeClusterString(), "second");
    EXPECT_EQ(port->PeekClusterSize(), -1);
    EXPECT_EQ(port->TakeClusterString(), "");
}

TEST_F(WorkerTest, APendingReadDeliversWhatItCompletesWith) {
    fake->setReadsPending(true);
    openPort();
    fake->pushIncoming("abc");
    port->setReadRequest(true);
    ASSERT_TRUE(waitUntil([&] { return fake->readIsPending(); }));
    // Completing with zero bytes still delivers a block, of size 0; the three pushed bytes stay
    // for the second read.
    fake->completeRead(0);
    ASSERT_TRUE(waitForBlocks(1));
    EXPECT_EQ(blocks[0].size, 0) << "a read that completes with nothing gives an empty block";
    EXPECT_EQ(blocks[0].data, "");

    port->setReadRequest(true);
    ASSERT_TRUE(waitUntil([&] { return fake->readIsPending(); }));
    fake->completeRead(3);
    ASSERT_TRUE(waitForBlocks(2));
    EXPECT_EQ(blocks[1].data, "abc");
    EXPECT_TRUE(workerReports().empty());
}

struct WorkerFailure {
    Op op;
    uint32_t place;
    const char* msg;
    uint32_t events; // line events that make the worker start a new wait
};

// Each case arms one failing call and raises the events that lead the worker to make that call.
// The report's sender is the owner passed to the port, not the port itself.
TEST_F(WorkerTest, FailingLineCallsAreReportedAndTheWorkerGoesOn) {
    const WorkerFailure cases[] = {
        {Op::ModemStatus, 9905, "Error getting ModemStatus", 0},
        {Op::ClearError, 9803, "Error ClearCommError", 0},
        {Op::StartWaitEvent, 9907, "Error calling WaitCommEvent", comm::EV_BREAK},
        {Op::Wait, 9913, "Error getting Overlappedresult", 0},
    };
    openPort();
    for (const WorkerFailure& c : cases) {
        reports.clear();
        fake->failOperation(c.op, EIO);
        fake->raiseEvents(c.events);
        ASSERT_TRUE(waitForReport(c.place)) << c.msg;
        const Report report = reportsAt(c.place).front();
        EXPECT_EQ(report.code, static_cast<quint32>(EIO)) << c.msg;
        EXPECT_EQ(report.msg, QString::fromLatin1(c.msg));
        EXPECT_EQ(report.sender, &owner);
    }
    const std::size_t before = blocks.size();
    fake->pushIncoming(std::string(140, 'x'));
    ASSERT_TRUE(waitForBlocks(before + 1)) << "the worker still reads";
}

TEST_F(WorkerTest, AFailedReadLeavesTheBytesForTheNextRead) {
    openPort();
    fake->failOperation(Op::Read, EIO);
    fake->pushIncoming("abc");
    port->setReadRequest(true);
    // A failed read reports 9804, still clears the request and takes none of the queued bytes, so
    // a second request reads all three.
    ASSERT_TRUE(waitForReport(9804));
    EXPECT_EQ(reportsAt(9804).front().msg, QStringLiteral("Error reading Data"));
    EXPECT_EQ(reportsAt(9804).front().code, static_cast<quint32>(EIO));
    EXPECT_FALSE(port->ReadRequest());
    EXPECT_TRUE(blocks.empty());
    EXPECT_EQ(fake->snapshot().waitingBytes, 3u);

    port->setReadRequest(true);
    ASSERT_TRUE(waitForBlocks(1));
    EXPECT_EQ(blocks[0].data, "abc");
}

TEST_F(WorkerTest, APendingReadWhoseOutcomeCannotBeHadIsReported) {
    startPendingRead();
    fake->failOperation(Op::ReadResult, EIO);
    fake->completeRead(3);
    // The read completed, but its outcome could not be fetched, so nothing is delivered, even 50
    // ms later.
    ASSERT_TRUE(waitForReport(9908));
    EXPECT_EQ(reportsAt(9908).front().code, static_cast<quint32>(EIO));
    EXPECT_EQ(reportsAt(9908).front().msg, QStringLiteral("Error getting Overlappedresult"));
    processEventsFor(50);
    EXPECT_TRUE(blocks.empty());
}

TEST_F(WorkerTest, AFailedWaitForAReadAndLineEventsIsReported) {
    startPendingRead(); // a wait for line events is pending as well
    fake->failOperation(Op::Wait, EIO);
    // 9911 marks a failed wait while a line-event wait is pending next to the read; with the event
    // wait never started, the next test gets 9912 and the 9907 of its failed start.
    ASSERT_TRUE(waitForReport(9911));
    EXPECT_EQ(reportsAt(9911).front().code, static_cast<quint32>(EIO));
    EXPECT_EQ(reportsAt(9911).front().msg, QStringLiteral("Error getting Overlappedresult"));
}

TEST_F(WorkerTest, AFailedWaitForAReadAloneIsReported) {
    fake->failOperation(Op::StartWaitEvent, EINVAL, -1); // no wait for line events ever
    startPendingRead();
    fake->failOperation(Op::Wait, EIO);
    ASSERT_TRUE(waitForReport(9912));
    EXPECT_EQ(reportsAt(9912).front().code, static_cast<quint32>(EIO));
    EXPECT_EQ(reportsAt(9912).front().msg, QStringLiteral("Error getting Overlappedresult"));
    EXPECT_FALSE(reportsAt(9907).empty());
}

TEST_F(WorkerTest, ClosingEndsAPendingReadAtOnce) {
    startPendingRead();

    // The pending read is aborted and reported once as 9907 with ECANCELED, and no 104 shows that
    // closing did not wait for the worker.
    port->setActive(false);
    EXPECT_FALSE(port->Active());
    ASSERT_EQ(reportsAt(9907).size(), 1u);
    EXPECT_EQ(reportsAt(9907).front().msg, QStringLiteral("Error read aborted"));
    EXPECT_EQ(reportsAt(9907).front().code, static_cast<quint32>(ECANCELED));
    EXPECT_TRUE(reportsAt(104).empty()) << "the worker was not left busy";
    processEventsFor(100);
    EXPECT_TRUE(blocks.empty());
}

TEST_F(WorkerTest, AStuckWorkerIsWaitedForOnlySoLong) {
    openPort();
    // With every wait hung, closing has to give up on the worker: it reports one 104 warning with
    // code 0 and still closes the port.
    fake->setWaitsHang(true);
    port->setActive(false);
    EXPECT_FALSE(port->Active());
    EXPECT_FALSE(fake->snapshot().open) << "the port is closed anyway";
    ASSERT_EQ(reportsAt(104).size(), 1u);
    EXPECT_EQ(reportsAt(104).front().msg, QStringLiteral("Warning ThreadIsRunning"));
    EXPECT_EQ(reportsAt(104).front().code, 0u);
    // Releases the hung waits, so the worker is not left stuck in one once the test ends.
    fake->setWaitsHang(false);
}

TEST_F(WorkerTest, AWorkerBlockedInAHandOverDoesNotStallClosing) {
    openPort();
    fake->pushIncoming("abc");
    port->setReadRequest(true);
    waitForReadWithoutDelivering();

    // The worker is blocked in the hand-over, yet closing still returns without a 104, and the
    // block that was already read reaches the handler.
    port->setActive(false);
    EXPECT_FALSE(port->Active());
    EXPECT_TRUE(reportsAt(104).empty());
    ASSERT_EQ(blocks.size(), 1u) << "the block read before closing is not lost";
    EXPECT_EQ(blocks[0].data, "abc");
}

TEST_F(WorkerTest, ClosingFromInsideTheBlockHandlerNeedsNoWaitForTheWorker) {
    QObject::connect(port.get(), &SerialPort::OnRxClusterEvent, [this] {
        port->setActive(false); // e.g. a port switched from a dialog run by the handler
    });
    openPort();
    fake->pushIncoming("abc");
    // The frozen clock keeps the three bytes from being due, so only the read request below
    // delivers them, and that delivery closes the port.
    runPasses(); // not due: the worker waits for line events meanwhile
    port->setReadRequest(true);
    ASSERT_TRUE(waitUntil([&] { return !port->Active(); }));
    EXPECT_FALSE(fake->snapshot().open);
    processEventsFor(200); // the worker finishes its pass and goes idle
    EXPECT_TRUE(reportsAt(104).empty()) << "nothing waited for the worker";
    EXPECT_TRUE(workerReports().empty()) << "the worker did not poll the closed port";
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].data, "abc");
}

TEST_F(WorkerTest, DestroyingWhileAHandOverWaitsDeliversNothingAndReturns) {
    bool destroying = false;
    QObject::connect(port.get(), &SerialPort::OnRxClusterEvent,
                     [&] { EXPECT_FALSE(destroying) << "delivered during destruction"; });
    QObject::connect(port.get(), &SerialPort::OnProcessError,
                     [&] { EXPECT_FALSE(destroying) << "reported during destruction"; });
    openPort();
    // Makes every ClrDtr fail, so a failure during destruction would show as a report, which the
    // handler above forbids.
    fake->failOperation(Op::ClrDtr, EIO, -1);
    fake->pushIncoming("abc");
    port->setReadRequest(true);
    waitForReadWithoutDelivering();

    destroying = true;
    port.reset();
    destroying = false;
    processEventsFor(50);
    EXPECT_TRUE(blocks.empty());
}

TEST_F(WorkerTest, LineEventsSetTheLineStateAndFireTheirEventsInOrder) {
    std::vector<std::string> fired;
    const auto record = [&](void (SerialPort::*event)(QObject*), const char* name) {
        QObject::connect(port.get(), event, [&fired, name, this](QObject* sender) {
            EXPECT_EQ(sender, port.get());
            fired.emplace_back(name);
        });
    };
    record(&SerialPort::OnBreakEvent, "break");
    record(&SerialPort::OnCTSEvent, "cts");
    record(&SerialPort::OnDSREvent, "dsr");
    record(&SerialPort::OnLineErrorEvent, "err");
    record(&SerialPort::OnRingEvent, "ring");
    record(&SerialPort::OnRLSDEvent, "rlsd");
    record(&SerialPort::OnCommEvent, "comm");
    openPort();

    fake->setModemLines(comm::MS_CTS_ON | comm::MS_RING_ON);
    // Raised in a different order than they fire: the events come in a fixed order break, cts,
    // ring, rlsd, with comm last. Without DSR and line-error bits, five fire.
    fake->raiseEvents(comm::EV_RING | comm::EV_CTS | comm::EV_BREAK | comm::EV_RLSD);
    ASSERT_TRUE(waitUntil([&] { return fired.size() == 5; }));
    EXPECT_EQ(fired, (std::vector<std::string>{"break", "cts", "ring", "rlsd", "comm"}));
    EXPECT_TRUE(port->CTSState());
    EXPECT_TRUE(port->RingState());
    // RLSD was raised as an event but its line is not set among the modem lines, so its state
    // reads false.
    EXPECT_FALSE(port->RLSDState());
    EXPECT_FALSE(port->DSRState()) << "no DSR event, no change";
    EXPECT_EQ(port->ModemState(), comm::MS_CTS_ON | comm::MS_RING_ON);
    EXPECT_EQ(port->CommEvent(), comm::EV_RING | comm::EV_CTS | comm::EV_BREAK | comm::EV_RLSD);
}

TEST_F(WorkerTest, ChangedCountersAreStoredAndAnnounced) {
    int announced = 0;
    QObject::connect(port.get(), &SerialPort::OnCommStat, [&] { ++announced; });
    openPort();
    // Seven bytes in the output queue and the hold flag; the worker stores them on a later pass,
    // hence the wait for the value.
    fake->setQueueCounts(7, 1u << fCtlHold);
    ASSERT_TRUE(waitUntil([&] { return port->CommStateOutQueue() == 7; }));
    EXPECT_EQ(port->CommStateFlags(), 1u << fCtlHold);
    ASSERT_TRUE(waitUntil([&] { return announced >= 1; }));
    const int after = announced;
    // The same counts on further passes must not announce again.
    runPasses();
    EXPECT_EQ(announced, after) << "unchanged counters are not announced again";
}

} // namespace
} // namespace rovan::test
