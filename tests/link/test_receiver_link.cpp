// The receiver link on real pseudo-terminals (unplug and re-plug behind a stable name) and
// on the fake back end (what a failing receiver costs while the link waits for it).
#include "link/receiver_link.h"
#include "nmea/nmea_intake.h"
#include "fake_serial_backend.h"
#include "link/pty_pair.h"
#include "serial/serial_port.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace rovan {
namespace {

class CoreApplication : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QCoreApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "rovan_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};
// Runs the event loop until `done()` holds or `limitMs` passed (a limit against hanging).
bool runUntil(const std::function<bool()>& done, int limitMs,
              const std::function<void()>& each = {}) {
    const QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        if (each)
            each();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return true;
}

// One second of a receiver with a fix: GGA and RMC, about 140 bytes.
const std::string kFixSecond =
    "$GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,*4A\r\n"
    "$GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*19\r\n";

// The decoder behind the link, telling the link of each fix report as the window does.
class Decoder : public FixHooks {
public:
    explicit Decoder(ReceiverLink& link) : link_(link), intake_(nav_, *this) {
        QObject::connect(&link, &ReceiverLink::blockReady,
                         [this] { intake_.feed(link_.takeBlock()); });
        QObject::connect(&link, &ReceiverLink::healthChanged,
                         [this] { states.push_back(link_.health().state()); });
    }
    void fixReported(const FixReport& report) override { link_.fixReported(report); }

    std::vector<LinkState> states;

private:
    ReceiverLink& link_;
    NavState nav_;
    NmeaIntake intake_;
};

bool contains(const std::vector<LinkState>& states, std::size_t from, LinkState s) {
    for (std::size_t i = from; i < states.size(); ++i)
        if (states[i] == s)
            return true;
    return false;
}

// A USB receiver behind a stable name (as /dev/serial/by-id/ gives): unplugged, the name
// points nowhere; plugged in again, it points at a new device. Fixes come back by
// themselves.
TEST(ReceiverLinkOnPty, UnpluggedAndPluggedInAgainTheFixesComeBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray name = dir.filePath(QStringLiteral("gps-receiver")).toLocal8Bit();
    PtyPair first;
    ASSERT_TRUE(first.open().ok());
    ASSERT_EQ(::symlink(first.slavePath().c_str(), name.constData()), 0);

    ReceiverLink link;
    Decoder decoder(link);
    link.setPortName(QString::fromLocal8Bit(name));
    link.setActive(true);
    ASSERT_TRUE(link.isOpen());

    int master = first.master();
    QElapsedTimer sinceWrite;
    sinceWrite.start();
    auto sendEverySecond = [&] {
        if (master >= 0 && sinceWrite.elapsed() >= 1000) {
            sinceWrite.restart();
            ASSERT_EQ(::write(master, kFixSecond.data(), kFixSecond.size()),
                      static_cast<ssize_t>(kFixSecond.size()));
        }
    };
    ASSERT_TRUE(
        runUntil([&] { return link.health().state() == LinkState::Fix; }, 15000, sendEverySecond));

    // Unplugged.
    const std::size_t unplugged = decoder.states.size();
    first.closeMaster();
    master = -1;
    ASSERT_TRUE(runUntil([&] { return link.health().state() == LinkState::Unopenable; }, 15000));
    EXPECT_FALSE(link.isOpen());
    ASSERT_EQ(::unlink(name.constData()), 0);
    // Nothing there for a while: the link keeps trying.
    runUntil([] { return false; }, 2500);
    EXPECT_EQ(link.health().state(), LinkState::Unopenable);
    EXPECT_EQ(link.health().reason(), QStringLiteral("nicht vorhanden"));

    // Plugged in again: a new device behind the same name.
    PtyPair second;
    ASSERT_TRUE(second.open().ok());
    ASSERT_EQ(::symlink(second.slavePath().c_str(), name.constData()), 0);
    master = second.master();
    QElapsedTimer back;
    back.start();
    ASSERT_TRUE(
        runUntil([&] { return link.health().state() == LinkState::Fix; }, 15000, sendEverySecond));
    std::printf("fixes back %lld ms after the device reappeared\n",
                static_cast<long long>(back.elapsed()));
    EXPECT_TRUE(link.isOpen());
    EXPECT_TRUE(contains(decoder.states, unplugged, LinkState::Unopenable));
    EXPECT_EQ(decoder.states.back(), LinkState::Fix);
    link.setActive(false);
}

// A USB receiver unplugged half a second after the start of its second: what it sent of
// that second (a whole GGA and a part of the RMC, not yet due as a block) is recorded and
// decoded before the link reports the loss.
TEST(ReceiverLinkOnPty, TheBytesOfTheLastMomentBeforeAnUnplugAreRecordedAndDecoded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PtyPair line;
    ASSERT_TRUE(line.open().ok());
    ReceiverLink link;
    Decoder decoder(link);
    std::size_t taken = 0;
    QObject::connect(&link, &ReceiverLink::blockReady, [&] { ++taken; });
    link.setPortName(QString::fromStdString(line.slavePath()));
    link.setRecording(true, dir.path());
    link.setActive(true);
    ASSERT_TRUE(link.isOpen());
    ASSERT_EQ(::write(line.master(), kFixSecond.data(), kFixSecond.size()),
              static_cast<ssize_t>(kFixSecond.size()));
    ASSERT_TRUE(runUntil([&] { return link.health().state() == LinkState::Fix; }, 15000));

    const std::string last = kFixSecond.substr(0, 110); // 110 bytes: due after 503 ms
    ASSERT_EQ(::write(line.master(), last.data(), last.size()), static_cast<ssize_t>(last.size()));
    runUntil([] { return false; }, 100);
    const std::size_t takenBefore = taken;
    line.closeMaster();
    ASSERT_TRUE(runUntil([&] { return link.health().state() == LinkState::Unopenable; }, 15000));
    EXPECT_GT(taken, takenBefore) << "a block after the unplug";

    QFile recording(link.recordingFile());
    ASSERT_TRUE(recording.open(QIODevice::ReadOnly)) << recording.fileName().toStdString();
    EXPECT_EQ(recording.readAll().toStdString(), kFixSecond + last);
    link.setActive(false);
}

// A link on the fake back end with its decoder, the port named /dev/ttyUSB0.
class ReceiverLinkOnFake : public ::testing::Test {
protected:
    ReceiverLinkOnFake() { link.setPortName(QStringLiteral("/dev/ttyUSB0")); }

    std::unique_ptr<FakeSerialBackend> backend = std::make_unique<FakeSerialBackend>();
    FakeSerialBackend& fake = *backend;
    ReceiverLink link{std::move(backend)};
    Decoder decoder{link};
};

// A receiver that cannot be opened is tried again every two seconds, and nothing else runs
// for it meanwhile: the receive worker sleeps.
TEST_F(ReceiverLinkOnFake, WaitingForTheReceiverIsOneOpenEveryTwoSecondsAndNothingElse) {
    // Two failed opens, then the receiver is there.
    fake.failOperation(FakeSerialBackend::Op::Open, EACCES, 2);
    link.setActive(true);
    EXPECT_EQ(link.health().state(), LinkState::Unopenable);
    EXPECT_EQ(link.health().reason(), QStringLiteral("Zugriff verweigert (Gruppe dialout?)"));
    // One attempt so far: a link trying in a loop would have used up both failures.
    runUntil([] { return false; }, 1500);
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(fake.polls(), 0u) << "the worker sleeps while the port is closed";
    EXPECT_EQ(decoder.states.size(), 1u) << "the same failure is no new state";
    ASSERT_TRUE(runUntil([&] { return link.isOpen(); }, 10000));
    EXPECT_EQ(fake.snapshot().openCalls, 1);

    // The device fails as an unplugged one does: closed, tried again.
    fake.failOperation(FakeSerialBackend::Op::ClearError, EIO, -1);
    fake.failOperation(FakeSerialBackend::Op::Open, ENOENT, -1);
    ASSERT_TRUE(runUntil([&] { return !link.isOpen(); }, 5000));
    const uint64_t polls = fake.polls();
    runUntil([] { return false; }, 2500);
    EXPECT_EQ(fake.polls(), polls) << "no pass of the worker while the device is gone";
    EXPECT_EQ(link.health().reason(), QStringLiteral("nicht vorhanden"));
    link.setActive(false);
}

// The receiver goes away just as the driver chooses another port: the report of the old
// device, handled after the switch, must not close the port just chosen.
TEST_F(ReceiverLinkOnFake, ADeviceGoneReportAfterAPortSwitchLeavesTheNewPortOpen) {
    link.setActive(true);
    ASSERT_TRUE(link.isOpen());
    bool switched = false;
    QObject::connect(&link.serialPort(), &SerialPort::OnProcessError, &link, [&] {
        if (switched)
            return;
        switched = true;
        link.setActive(false);
        link.setPortName(QStringLiteral("/dev/ttyUSB1"));
        link.setActive(true);
    });
    fake.failOperation(FakeSerialBackend::Op::ClearError, EIO, 1);
    ASSERT_TRUE(runUntil([&] { return switched; }, 5000));
    runUntil([] { return false; }, 300);
    EXPECT_TRUE(link.isOpen());
    EXPECT_NE(link.health().state(), LinkState::Unopenable) << link.health().reason().toStdString();
    link.setActive(false);
}

} // namespace
} // namespace rovan
