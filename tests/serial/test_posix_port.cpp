// The component on real terminal devices: a pseudo-terminal pair stands in for the
// receiver's serial line, so the POSIX back end, the worker and the hand-over to this
// thread's event loop all run as they do in the program.

#include "serial/posix_serial_backend.h"
#include "link/pty_pair.h"
#include "serial/serial_port.h"
#include "serial_test_support.h"

#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace rovan::test {
namespace {

std::string readRecording(const char* name) {
    QFile file(QStringLiteral(ROVAN_TEST_DATA "/nmea/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

struct Report {
    quint32 place;
    quint32 code;
    QString msg;
};

// A component with the main window's values on the slave side of a pseudo-terminal pair.
class PtyPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.open().ok());
        port = makePort(reports);
        port->setCommPort(QString::fromStdString(pty.slavePath()));
        QObject::connect(port.get(), &SerialPort::OnRxClusterEvent, [this] {
            if (port->PeekClusterSize() >= 0) {
                port->PeekClusterError();
                sizes.push_back(port->PeekClusterSize());
                received += port->TakeClusterString();
                ++blocks;
            }
        });
    }

    std::unique_ptr<SerialPort> makePort(std::vector<Report>& log) {
        auto made = std::make_unique<SerialPort>(&owner);
        made->setBaudRate(4800);
        made->setRTOCharDelayTime(2300);
        made->setClusterSize(140);
        made->setWTOCharDelayTime(2300);
        made->setErrorNoise(255);
        QObject::connect(made.get(), &SerialPort::OnProcessError,
                         [&log](QObject*, quint32 place, quint32 code, const QString& msg) {
                             log.push_back({place, code, msg});
                         });
        return made;
    }

    // Writes into the line as the receiver would, running the event loop whenever the
    // line is full (the component empties it only through this thread).
    static void send(int master, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(master, bytes.data(), bytes.size());
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
            } else {
                ASSERT_TRUE(n < 0 && (errno == EAGAIN || errno == EINTR)) << std::strerror(errno);
                processEventsFor(1);
            }
        }
    }

    std::vector<Report> workerReports() const {
        std::vector<Report> found;
        for (const Report& r : reports) {
            if (r.place >= 9000) {
                found.push_back(r);
            }
        }
        return found;
    }

    QObject owner;
    PtyPair pty;
    std::unique_ptr<SerialPort> port;
    std::vector<Report> reports;
    std::string received;
    int blocks = 0;
    std::vector<int32_t> sizes;
};

TEST_F(PtyPortTest, DeliversEverythingTheLineCarriesInOrder) {
    port->setActive(true);
    ASSERT_TRUE(port->Active());
    EXPECT_NE(port->ComHandle(), comm::INVALID_HANDLE);

    const std::string recording = readRecording("bu353s4.nmea");
    send(pty.master(), recording);
    ASSERT_TRUE(waitUntil([&] { return received.size() >= recording.size(); }));
    EXPECT_EQ(received, recording);
    EXPECT_GE(blocks, 2);
    for (const Report& r : reports) {
        EXPECT_EQ(r.place, 110u) << "unexpected report " << r.place << " " << r.msg.toStdString();
    }

    // The line's settings: 4800 baud, 8N1, raw, no flow control, reads never wait.
    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.slave(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B4800));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS | HUPCL), 0u);
    EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_iflag & (ICRNL | IXON | IXOFF), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    EXPECT_EQ(tio.c_cc[VMIN], 0);
    EXPECT_EQ(tio.c_cc[VTIME], 0);

    port->setActive(false);
    EXPECT_FALSE(port->Active());
    EXPECT_EQ(port->ComHandle(), comm::INVALID_HANDLE);
}

TEST_F(PtyPortTest, PortsThatCannotBeOpenedLeaveTheComponentClosed) {
    QTemporaryFile regularFile;
    ASSERT_TRUE(regularFile.open());
    port->setActive(true); // the pseudo-terminal is now in use

    const struct {
        QString device;
        int error;
    } cases[] = {
        {QStringLiteral("/nonexistent/rovan-port"), ENOENT},
        {QStringLiteral("/dev/null"), ENOTTY},
        {regularFile.fileName(), ENOTTY},
        {QString::fromStdString(pty.slavePath()), EBUSY},
    };
    for (const auto& c : cases) {
        std::vector<Report> log;
        std::unique_ptr<SerialPort> second = makePort(log);
        second->setCommPort(c.device);
        second->setActive(true);
        EXPECT_FALSE(second->Active()) << c.device.toStdString();
        EXPECT_EQ(second->ComHandle(), comm::INVALID_HANDLE);
        ASSERT_EQ(log.size(), 2u) << c.device.toStdString();
        EXPECT_EQ(log[1].place, 112u);
        EXPECT_EQ(log[1].code, static_cast<quint32>(c.error)) << c.device.toStdString();
        EXPECT_EQ(log[1].msg, QStringLiteral("Error reopening Port"));
        EXPECT_EQ(second->LastErrorText(), QString::fromLocal8Bit(std::strerror(c.error)));
    }
    EXPECT_TRUE(port->Active()) << "the failed opens did not disturb the owner of the line";
}

TEST_F(PtyPortTest, ABusyPortOpensOnceItsOwnerLetsGo) {
    port->setActive(true);
    std::vector<Report> log;
    std::unique_ptr<SerialPort> second = makePort(log);
    second->setCommPort(QString::fromStdString(pty.slavePath()));
    second->setActive(true);
    EXPECT_FALSE(second->Active());

    port->setActive(false);
    second->setActive(true);
    ASSERT_TRUE(second->Active());
    std::string got;
    QObject::connect(second.get(), &SerialPort::OnRxClusterEvent,
                     [&] { got += second->TakeClusterString(); });
    send(pty.master(), std::string(200, 'z'));
    ASSERT_TRUE(waitUntil([&] { return got.size() == 200; }));
}

TEST_F(PtyPortTest, ALineThatGoesAwayIsReportedWithoutFloodingAndCanBeReopened) {
    port->setActive(true);
    send(pty.master(), std::string(150, 'a'));
    ASSERT_TRUE(waitUntil([&] { return received.size() == 150; }));

    pty.closeMaster(); // the receiver is unplugged
    ASSERT_TRUE(waitUntil([&] { return workerReports().size() >= 4; }));
    EXPECT_TRUE(port->Active()) << "the component itself stays open until told otherwise";
    int clearErrorReports = 0;
    for (const Report& r : workerReports()) {
        EXPECT_TRUE(r.place == 9913 || r.place == 9803) << r.place;
        EXPECT_EQ(r.code, static_cast<quint32>(EIO));
        clearErrorReports += r.place == 9803 ? 1 : 0;
    }
    EXPECT_LE(clearErrorReports, 1) << "the loss is reported by the wait, once per pass";

    port->setActive(false);
    EXPECT_FALSE(port->Active());
    EXPECT_EQ(port->ComHandle(), comm::INVALID_HANDLE);

    // The receiver is back (as a new line); data flows again.
    pty.close();
    ASSERT_TRUE(pty.open().ok());
    port->setCommPort(QString::fromStdString(pty.slavePath()));
    port->setActive(true);
    ASSERT_TRUE(port->Active());
    send(pty.master(), std::string(150, 'b'));
    ASSERT_TRUE(waitUntil([&] { return received.size() == 300; }));
    EXPECT_EQ(received.substr(150), std::string(150, 'b'));
}

// A receiver unplugged while bytes wait that are not due yet: the device takes what it
// still holds with it, so they must have left it already; they are delivered before the loss
// is reported (on which the owner closes the port), not lost.
TEST_F(PtyPortTest, BytesNotYetDueWhenTheLineGoesAwayAreDeliveredBeforeTheLossIsReported) {
    const std::string sentence = readRecording("bu353s4.nmea").substr(0, 130);
    const struct {
        const char* legend;
        uint16_t extraDelayMs;
        int sentMsBefore;
    } cases[] = {
        {"the main window's values: due 549 ms after they came", 250, 100},
        {"due in a minute", 60000, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        pty.close(); // a new receiver each time
        ASSERT_TRUE(pty.open().ok());
        reports.clear();
        received.clear();
        blocks = 0;
        port->setRTOExtraDelayTime(c.extraDelayMs);
        port->setCommPort(QString::fromStdString(pty.slavePath()));
        port->setActive(true);
        ASSERT_TRUE(port->Active());
        std::size_t receivedAtReport = std::string::npos;
        const QMetaObject::Connection watch =
            QObject::connect(port.get(), &SerialPort::OnProcessError,
                             [&](QObject*, quint32 place, quint32, const QString&) {
                                 if (place >= 9000 && receivedAtReport == std::string::npos)
                                     receivedAtReport = received.size();
                             });
        processEventsFor(100);
        send(pty.master(), sentence);
        processEventsFor(c.sentMsBefore);
        ASSERT_EQ(blocks, 0) << "not due yet";

        pty.closeMaster(); // unplugged
        ASSERT_TRUE(waitUntil([&] { return !workerReports().empty(); }));
        EXPECT_EQ(received, sentence);
        EXPECT_EQ(receivedAtReport, sentence.size()) << "delivered before the loss was reported";
        QObject::disconnect(watch);
        port->setActive(false);
    }
}

TEST_F(PtyPortTest, DestroyingDuringHeavyInputDeliversNothingMoreAndReturns) {
    port->setActive(true);
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        const std::string burst = readRecording("bu353s4.nmea");
        while (!stop.load()) {
            const ssize_t n = ::write(pty.master(), burst.data(), burst.size());
            if (n < 0) {
                ::usleep(500);
            }
        }
    });
    ASSERT_TRUE(waitUntil([&] { return blocks >= 20; }));
    ::usleep(50000); // the worker is now blocked handing over the next block

    bool destroying = false;
    QObject::connect(port.get(), &SerialPort::OnRxClusterEvent,
                     [&] { EXPECT_FALSE(destroying) << "delivered during destruction"; });
    destroying = true;
    port.reset();
    destroying = false;
    stop = true;
    sender.join();
}

// The back end alone, open on the slave side of a pseudo-terminal pair.
class PosixBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.open().ok());
        ASSERT_TRUE(backend.createEvents().ok());
        ASSERT_TRUE(backend.open(pty.slavePath()).ok());
    }

    // Watches every event of the line. The wake-up that the new mask itself causes is taken,
    // so the next wait ends only by what happens on the line.
    void watchAllEvents() {
        ASSERT_TRUE(backend.setEventMask(comm::ALL_EVENTS).ok());
        SerialStatus failure;
        uint32_t mask = 0;
        backend.waitPending(false, true, 0, 0, mask, failure);
    }

    PtyPair pty;
    PosixSerialBackend backend;
};

TEST_F(PosixBackendTest, AWaitEndsAtOnceWhenTheEventMaskChanges) {
    ASSERT_TRUE(backend.setEventMask(comm::ALL_EVENTS).ok());
    uint32_t mask = 0xFFFF;
    ASSERT_TRUE(backend.startWaitEvent(mask).pending());

    for (const uint32_t abort : {0u, 1u}) {
        std::thread closer([&] {
            ::usleep(50000);
            if (abort == 0) {
                backend.setEventMask(0);
            } else {
                backend.purge(comm::PURGE_RXABORT);
            }
        });
        SerialStatus failure;
        mask = 0xFFFF;
        // Without the wake-up this would only return after a minute.
        EXPECT_EQ(backend.waitPending(false, true, 60000, 0, mask, failure), WaitResult::EventDone);
        EXPECT_EQ(mask, 0u);
        closer.join();
    }
    EXPECT_TRUE(backend.close().ok());
}

TEST_F(PosixBackendTest, BytesAlreadyWaitingDoNotEndAWaitAgainAndAgain) {
    ASSERT_NO_FATAL_FAILURE(watchAllEvents());
    SerialStatus failure;
    uint32_t mask = 0;

    // A byte arriving into an empty queue ends the wait.
    std::thread sender([&] {
        ::usleep(50000);
        ASSERT_EQ(::write(pty.master(), "ab", 2), 2);
    });
    EXPECT_EQ(backend.waitPending(false, true, 60000, 0, mask, failure), WaitResult::EventDone);
    EXPECT_EQ(mask, comm::EV_RXCHAR);
    sender.join();

    // Left unread, the same bytes do not end the next waits: they run their time-out.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(backend.waitPending(false, true, 100, 0, mask, failure), WaitResult::Timeout);
    }
    uint32_t errors = 0;
    ComStat stat;
    ASSERT_TRUE(backend.clearError(errors, stat).ok());
    EXPECT_EQ(stat.inQueue, 2u);
    char buffer[8];
    uint32_t got = 0;
    ASSERT_TRUE(backend.read(buffer, sizeof buffer, got).ok());
    EXPECT_EQ(std::string(buffer, got), "ab");
    ASSERT_TRUE(backend.read(buffer, sizeof buffer, got).ok());
    EXPECT_EQ(got, 0u) << "an empty queue reads as nothing, not as an error";
}

TEST_F(PosixBackendTest, AWaitForASizeEndsWhenTheQueueReachesItAndNotBefore) {
    LineSettings settings;
    ASSERT_TRUE(backend.getLineSettings(settings).ok());
    ASSERT_TRUE(backend.setLineSettings(settings).ok());
    ASSERT_NO_FATAL_FAILURE(watchAllEvents());
    EXPECT_TRUE(backend.wakesAtQueueSize(140));
    EXPECT_TRUE(backend.wakesAtQueueSize(3072)) << "the back end counts the bytes itself";
    SerialStatus failure;
    uint32_t mask = 0;

    ASSERT_EQ(::write(pty.master(), "0123456789", 10), 10);
    ASSERT_TRUE(waitUntil([&] {
        uint32_t errors = 0;
        ComStat stat;
        return backend.clearError(errors, stat).ok() && stat.inQueue == 10;
    }));
    // Ten bytes wait, twenty are asked for: the waits run their time-out.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(backend.waitPending(false, true, 100, 20, mask, failure), WaitResult::Timeout);
    }
    // The twentieth byte ends the next wait long before its minute is up.
    std::thread sender([&] {
        ::usleep(50000);
        ASSERT_EQ(::write(pty.master(), "abcde", 5), 5);
        ::usleep(50000);
        ASSERT_EQ(::write(pty.master(), "fghij", 5), 5);
    });
    EXPECT_EQ(backend.waitPending(false, true, 60000, 20, mask, failure), WaitResult::EventDone);
    EXPECT_EQ(mask, comm::EV_RXCHAR);
    sender.join();
    // Reached before the wait began (bytes came after the caller looked): it ends at once.
    EXPECT_EQ(backend.waitPending(false, true, 60000, 20, mask, failure), WaitResult::Timeout);

    // All of them read at once; then a single byte into the empty queue ends a wait again,
    // and the line settings read back as they were set.
    char buffer[32];
    uint32_t got = 0;
    ASSERT_TRUE(backend.read(buffer, sizeof buffer, got).ok());
    EXPECT_EQ(std::string(buffer, got), "0123456789abcdefghij");
    std::thread one([&] {
        ::usleep(50000);
        ASSERT_EQ(::write(pty.master(), "x", 1), 1);
    });
    EXPECT_EQ(backend.waitPending(false, true, 60000, 0, mask, failure), WaitResult::EventDone);
    one.join();
    LineSettings after;
    ASSERT_TRUE(backend.getLineSettings(after).ok());
    EXPECT_EQ(after.baudRate, settings.baudRate);
    EXPECT_TRUE(backend.close().ok());
}

// A wait without time-out; should it not end by itself, a purge ends it after 10 s, so
// the test fails on the result instead of hanging.
WaitResult waitWithoutTimeout(PosixSerialBackend& backend, uint32_t& mask) {
    std::atomic<bool> done{false};
    std::thread rescue([&] {
        for (int i = 0; i < 1000 && !done.load(); ++i) {
            ::usleep(10000);
        }
        if (!done.load()) {
            backend.purge(comm::PURGE_RXABORT);
        }
    });
    SerialStatus failure;
    mask = 0xFFFF;
    const WaitResult result = backend.waitPending(false, true, comm::INFINITE, 0, mask, failure);
    done = true;
    rescue.join();
    return result;
}

TEST_F(PosixBackendTest, AWaitWithoutTimeOutLastsUntilTheLineHasNews) {
    ASSERT_NO_FATAL_FAILURE(watchAllEvents());
    uint32_t mask = 0;
    SerialStatus failure;

    const auto sendLater = [this](const char* bytes) {
        return std::thread([this, bytes] {
            ::usleep(50000);
            const auto size = static_cast<ssize_t>(std::strlen(bytes));
            ASSERT_EQ(::write(pty.master(), bytes, static_cast<std::size_t>(size)), size);
        });
    };
    // The first byte into the empty queue ends it.
    std::thread sender = sendLater("ab");
    EXPECT_EQ(waitWithoutTimeout(backend, mask), WaitResult::EventDone);
    EXPECT_EQ(mask, comm::EV_RXCHAR);
    sender.join();

    // Bytes already waiting end it at once: the caller has to look at them first.
    EXPECT_EQ(waitWithoutTimeout(backend, mask), WaitResult::Timeout);
    char buffer[8];
    uint32_t got = 0;
    ASSERT_TRUE(backend.read(buffer, sizeof buffer, got).ok());
    EXPECT_EQ(got, 2u);

    // Bytes end it even when the mask does not ask for them (they are still to be read).
    ASSERT_TRUE(backend.setEventMask(comm::EV_CTS).ok());
    backend.waitPending(false, true, 0, 0, mask, failure);
    sender = sendLater("c");
    EXPECT_EQ(waitWithoutTimeout(backend, mask), WaitResult::Timeout);
    sender.join();
    ASSERT_TRUE(backend.read(buffer, sizeof buffer, got).ok());
    EXPECT_EQ(got, 1u);

    // A line that has gone away fails it, and every such wait after at once.
    pty.closeMaster();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(waitWithoutTimeout(backend, mask), WaitResult::Failed) << i;
    }
}

TEST_F(PtyPortTest, AfterAQuietSpellTheDeadlineCountsFromTheFirstByte) {
    port->setActive(true);
    processEventsFor(1000); // the worker waits without looking at the clock
    // 130 bytes are due 130 x 2.3 + 250 = 549 ms after they arrived, not at once because
    // the line was quiet long before: the next 10 make them one block of 150.
    send(pty.master(), std::string(130, 'a'));
    processEventsFor(50);
    send(pty.master(), std::string(20, 'b'));
    ASSERT_TRUE(waitUntil([&] { return received.size() == 150; }));
    EXPECT_EQ(blocks, 1);
}

// A block is read once 140 bytes wait, whether the line trickles in small pieces at its
// rate (a UART's FIFO, which the worker need not watch piece by piece) or hands over bursts
// at once (a receiver on USB, whose next burst may come at any time). Read on time, a
// block holds the piece or burst that brought its 140th byte and no later one.
TEST_F(PtyPortTest, ThresholdBlocksEndWithThePieceThatReachedTheThreshold) {
    struct LineCase {
        const char* legend;
        std::size_t piece;
        int everyMs;
        int count;
    };
    const LineCase cases[] = {
        {"UART at 4800 baud handing over 16-byte pieces", 16, 33, 100},
        {"USB receiver handing over 48 bytes at once, ten times a second", 48, 100, 24},
        {"USB receiver faster than the line: 96 bytes at once, 25 times a second", 96, 40, 40},
    };
    port->setActive(true);
    ASSERT_TRUE(port->Active());
    for (const LineCase& c : cases) {
        sizes.clear();
        received.clear();
        std::thread sender([&] {
            auto next = std::chrono::steady_clock::now();
            for (int i = 0; i < c.count; ++i) {
                next += std::chrono::milliseconds(c.everyMs);
                std::this_thread::sleep_until(next);
                const std::string piece(c.piece, 'x');
                EXPECT_EQ(::write(pty.master(), piece.data(), piece.size()),
                          static_cast<ssize_t>(piece.size()));
            }
        });
        const std::size_t total = c.piece * static_cast<std::size_t>(c.count);
        EXPECT_TRUE(waitUntil([&] { return received.size() >= total; })) << c.legend;
        sender.join();
        std::vector<int32_t> threshold;
        for (const int32_t size : sizes) {
            if (size >= 140) {
                threshold.push_back(size);
            }
        }
        ASSERT_GE(threshold.size(), 4u) << c.legend;
        std::sort(threshold.begin(), threshold.end());
        // The median, so that a moment of a busy machine does not count.
        const auto onTime = static_cast<int32_t>((140 + c.piece - 1) / c.piece * c.piece);
        EXPECT_EQ(threshold[threshold.size() / 2], onTime) << c.legend;
        processEventsFor(700); // the tail is read by the time-out
    }
}

// The worker sleeps until waiting bytes are due; a read request and new cutting settings
// must not wait for that (here a minute away).
TEST_F(PtyPortTest, AReadRequestOrNewCuttingSettingsApplyAtOnce) {
    port->setRTOExtraDelayTime(60000);
    port->setActive(true);
    processEventsFor(200);
    send(pty.master(), "$GPGSA,A,1");
    processEventsFor(300);
    ASSERT_EQ(blocks, 0);
    port->setReadRequest(true);
    ASSERT_TRUE(waitUntil([&] { return blocks == 1; }));
    EXPECT_EQ(received, "$GPGSA,A,1");

    send(pty.master(), "*32\r\n");
    processEventsFor(300);
    ASSERT_EQ(blocks, 1);
    port->setClusterSize(5);
    ASSERT_TRUE(waitUntil([&] { return blocks == 2; }));

    port->setClusterSize(140);
    send(pty.master(), "$GP");
    processEventsFor(300);
    ASSERT_EQ(blocks, 2);
    port->setRTOExtraDelayTime(10);
    ASSERT_TRUE(waitUntil([&] { return blocks == 3; }));
    EXPECT_EQ(received, "$GPGSA,A,1*32\r\n$GP");
}

TEST(PosixBackend, APseudoTerminalHasNoModemLinesAndThatIsNoError) {
    PtyPair pty;
    ASSERT_TRUE(pty.open().ok());
    PosixSerialBackend backend;
    ASSERT_TRUE(backend.open(pty.slavePath()).ok());
    uint32_t lines = 0xFF;
    EXPECT_TRUE(backend.modemStatus(lines).ok());
    EXPECT_EQ(lines, 0u);
    for (const EscapeFunction f : {EscapeFunction::SetDtr, EscapeFunction::SetRts,
                                   EscapeFunction::ClrDtr, EscapeFunction::ClrRts}) {
        EXPECT_TRUE(backend.escape(f).ok());
    }
    LineSettings settings;
    ASSERT_TRUE(backend.getLineSettings(settings).ok());
    settings.baudRate = 14400; // no such termios rate
    EXPECT_EQ(backend.setLineSettings(settings).code, static_cast<uint32_t>(EINVAL));
}

TEST(PosixBackend, PortNamesMapToDevices) {
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"Com1", "/dev/ttyS0"},
        {"COM5", "/dev/ttyS4"},
        {"com8", "/dev/ttyS7"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/pts/3", "/dev/pts/3"},
        {"/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0",
         "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0"},
        {"ttyACM0", "/dev/ttyACM0"},
        {"dev/x", "dev/x"}, // relative to the current folder, not to /dev
        {"./ttyUSB0", "./ttyUSB0"},
        {"COM0", "/dev/COM0"},
        {"COMX", "/dev/COMX"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(posixDevicePath(c.name), c.path) << c.name;
    }
}

} // namespace
} // namespace rovan::test
