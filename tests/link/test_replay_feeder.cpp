// The replay feeder: a recording played into a pseudo-terminal arrives whole at the other
// end, paced or not, once or in a loop, and the feeder stops at once even when nobody
// reads the line.

#include "link/replay_feeder.h"
#include "serial/serial_port.h"
#include "serial_test_support.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace rovan::test {
namespace {

// EXPECT rather than ASSERT, because gtest's ASSERT needs a void function; a file that fails to
// open yields an empty array.
QByteArray readRecording(const char* name) {
    QFile file(QStringLiteral(ROVAN_TEST_DATA "/nmea/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Reads the slave side directly, like a plain terminal program would.
class LineReader {
public:
    // O_NONBLOCK makes an empty line give EAGAIN instead of blocking, and O_NOCTTY keeps the
    // pseudo-terminal from becoming the process's controlling terminal.
    explicit LineReader(const QString& path)
        : fd_(::open(path.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK)) {}
    ~LineReader() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool isOpen() const { return fd_ >= 0; }

    // Reads until `count` bytes have arrived (or nothing came for a long time).
    std::string read(std::size_t count) {
        std::string got;
        char buffer[4096];
        // The loop returns what it has got after 20 s of silence or on end of file or a real
        // error, so a short delivery fails the comparison instead of hanging the test.
        while (got.size() < count) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20000) <= 0) {
                break;
            }
            // Reading at most the bytes still missing leaves anything after `count` unread on the
            // line.
            const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - got.size()));
            if (n > 0) {
                got.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                break;
            }
        }
        return got;
    }

private:
    int fd_;
};

TEST(ReplayFeeder, WritesTheWholeRecordingAndSaysWhenDone) {
    const QByteArray recording = readRecording("bu353s4.nmea");
    // Both unpaced and a 200-fold pace must deliver every byte.
    for (const char* speed : {"max", "200"}) {
        ReplayFeeder feeder;
        ASSERT_TRUE(feeder.open()) << feeder.errorText().toStdString();
        EXPECT_TRUE(feeder.slavePath().startsWith(QStringLiteral("/dev/")));
        int finished = 0;
        QObject::connect(&feeder, &ReplayFeeder::finished, [&] { ++finished; });
        // The reader is opened before start, so the line already has a reader when the first bytes
        // go out.
        LineReader reader(feeder.slavePath());
        ASSERT_TRUE(reader.isOpen());

        ReplayOptions options;
        ASSERT_TRUE(parseReplaySpeed(QString::fromLatin1(speed), options));
        ASSERT_TRUE(feeder.start(recording, options));
        // A second start while the first run is still going is refused.
        EXPECT_FALSE(feeder.start(recording, options)) << "one run at a time";
        EXPECT_EQ(reader.read(recording.size()), recording.toStdString()) << speed;
        // finished must fire exactly once per run.
        ASSERT_TRUE(waitUntil([&] { return finished == 1; })) << speed;
        EXPECT_TRUE(feeder.isFinished());
        EXPECT_EQ(feeder.bytesWritten(), recording.size());
    }
}

// The options are set directly, since parseReplaySpeed would reject a zero speed; start still
// accepts them and delivers the sentence.
TEST(ReplayFeeder, NonsenseSpeedsReplayAtTheReceiversPace) {
    const QByteArray recording(
        "$GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,*4A\r\n");
    ReplayFeeder feeder;
    ASSERT_TRUE(feeder.open());
    LineReader reader(feeder.slavePath());
    ReplayOptions options;
    options.speed = 0.0;
    options.baudRate = 0;
    ASSERT_TRUE(feeder.start(recording, options));
    EXPECT_EQ(reader.read(recording.size()), recording.toStdString());
    EXPECT_TRUE(waitUntil([&] { return feeder.isFinished(); }));
}

// Unpaced and looping; three copies in a row show each round follows the last with no bytes lost
// or added between them.
TEST(ReplayFeeder, LoopsUntilStopped) {
    const QByteArray recording = readRecording("skytraq.nmea");
    ReplayFeeder feeder;
    ASSERT_TRUE(feeder.open());
    LineReader reader(feeder.slavePath());
    ReplayOptions options;
    options.unpaced = true;
    options.loop = true;
    ASSERT_TRUE(feeder.start(recording, options));

    const std::string expected = (recording + recording + recording).toStdString();
    EXPECT_EQ(reader.read(expected.size()), expected);
    feeder.stop();
    // After stop, a looping run still reports not finished.
    EXPECT_FALSE(feeder.isFinished()) << "a loop never finishes by itself";
}

// A recording file is read as it is played, and from its start again for each round.
TEST(ReplayFeeder, PlaysAFileAsItReadsIt) {
    const QString path = QStringLiteral(ROVAN_TEST_DATA "/nmea/skytraq.nmea");
    const QByteArray recording = readRecording("skytraq.nmea");
    ReplayFeeder feeder;
    ASSERT_TRUE(feeder.open());
    LineReader reader(feeder.slavePath());
    auto file = std::make_unique<QFile>(path);
    ASSERT_TRUE(file->open(QIODevice::ReadOnly));
    ReplayOptions options;
    options.unpaced = true;
    options.loop = true;
    ASSERT_TRUE(feeder.start(std::move(file), options));
    const std::string expected = (recording + recording).toStdString();
    EXPECT_EQ(reader.read(expected.size()), expected);
    feeder.stop();
}

// An empty recording finishes at once, looping or not, instead of going round and round.
TEST(ReplayFeeder, AnEmptyRecordingFinishesEvenWhenLooping) {
    // Both with and without loop, since a loop over nothing would never end.
    for (const bool loop : {false, true}) {
        ReplayFeeder feeder;
        ASSERT_TRUE(feeder.open());
        ReplayOptions options;
        options.loop = loop;
        ASSERT_TRUE(feeder.start(QByteArray(), options));
        EXPECT_TRUE(waitUntil([&] { return feeder.isFinished(); })) << loop;
        EXPECT_EQ(feeder.bytesWritten(), 0);
    }
}

// About 1 MiB, built by repeating one recording, is sent unpaced with no reader on the line, so
// the line fills up.
TEST(ReplayFeeder, StopsAtOnceWhenNobodyReadsTheLine) {
    QByteArray recording;
    while (recording.size() < 1024 * 1024) {
        recording += readRecording("ublox-neo-m9n-nmea.nmea");
    }
    // Held on the heap so that reset() runs the destructor at a chosen point while the writer is
    // stuck.
    auto feeder = std::make_unique<ReplayFeeder>();
    ASSERT_TRUE(feeder->open());
    ReplayOptions options;
    options.unpaced = true;
    ASSERT_TRUE(feeder->start(recording, options));

    // The line fills up and the feeder waits for room that never comes.
    qint64 last = -1;
    // Settled once bytesWritten is positive and unchanged across 100 ms of event processing, that
    // is, the writer has stopped for lack of room.
    ASSERT_TRUE(waitUntil([&] {
        const qint64 now = feeder->bytesWritten();
        const bool settled = now > 0 && now == last;
        last = now;
        processEventsFor(100);
        return settled;
    }));
    // Less than the whole recording got out, proving the line really is full.
    EXPECT_LT(feeder->bytesWritten(), recording.size());
    EXPECT_FALSE(feeder->isFinished());
    // The test would hang here if destruction waited for the blocked write to finish.
    feeder.reset(); // must return although the writer is blocked on the full line
}

// A SerialPort reads the feeder's line at 4800 baud in clusters of 140 bytes, while the feeder
// writes unpaced.
TEST(ReplayFeeder, FeedsASerialPortLikeAReceiver) {
    const QByteArray recording = readRecording("gpsbabel-subrip-input.nmea");
    ReplayFeeder feeder;
    ASSERT_TRUE(feeder.open());
    SerialPort port;
    port.setCommPort(feeder.slavePath());
    port.setBaudRate(4800);
    port.setClusterSize(140);
    std::string received;
    QObject::connect(&port, &SerialPort::OnRxClusterEvent, [&] {
        // A size of zero or more means a cluster is ready to take; its text is appended to what
        // has been received.
        if (port.PeekClusterSize() >= 0) {
            port.PeekClusterError();
            received += port.TakeClusterString();
        }
    });
    port.setActive(true);
    ASSERT_TRUE(port.Active());

    ReplayOptions options;
    options.unpaced = true;
    ASSERT_TRUE(feeder.start(recording, options));
    // Wait for at least the recording's length, then compare, so extra or altered bytes still
    // fail.
    ASSERT_TRUE(waitUntil([&] { return received.size() >= std::size_t(recording.size()); }));
    EXPECT_EQ(received, recording.toStdString());
    EXPECT_TRUE(waitUntil([&] { return feeder.isFinished(); }));
}

} // namespace
} // namespace rovan::test
