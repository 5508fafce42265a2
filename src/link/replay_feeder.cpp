#include "link/replay_feeder.h"

#include <QBuffer>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace rovan {

namespace {

constexpr double kBitsPerByte = 10.0; // start bit, 8 data bits, stop bit
// A burst goes out in one write when its last byte would have arrived on the line, as a USB
// receiver hands over each second's sentences at once: every write wakes the reader, the
// program's worker and its main thread. Only a burst of more than this much line time is
// split, so that no byte arrives later than this after its time on the line.
constexpr double kWriteSliceSeconds = 1.0;
constexpr std::size_t kMinWriteBytes = 16;
// Later than this behind the schedule (the reader stalled), pacing starts afresh.
constexpr auto kLateLimit = std::chrono::milliseconds(50);
constexpr auto kRetryPause = std::chrono::milliseconds(100);
// The recording is read in pieces of this size, whenever no complete burst is waiting.
constexpr qint64 kReadBytes = 4096;

} // namespace

bool parseReplaySpeed(const QString& text, ReplayOptions& options) {
    if (text.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0) {
        options.unpaced = true;
        return true;
    }
    bool ok = false;
    const double speed = text.toDouble(&ok);
    if (!ok || !std::isfinite(speed) || speed <= 0.0) {
        return false;
    }
    options.speed = speed;
    options.unpaced = false;
    return true;
}

ReplayFeeder::ReplayFeeder(QObject* parent) : QObject(parent) {}

ReplayFeeder::~ReplayFeeder() {
    stop();
    if (FStopFd >= 0) {
        ::close(FStopFd);
    }
}

bool ReplayFeeder::open() {
    if (FStopFd < 0) {
        FStopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (FStopFd < 0) {
            setError(QString::fromLocal8Bit(SerialStatus::fromErrno().text));
            return false;
        }
    }
    const SerialStatus status = FPty.open();
    if (!status.ok()) {
        setError(QString::fromLocal8Bit(status.text));
        return false;
    }
    return true;
}

QString ReplayFeeder::slavePath() const {
    return QString::fromLocal8Bit(FPty.slavePath());
}

QString ReplayFeeder::errorText() const {
    const std::lock_guard lock(FErrorMutex);
    return FErrorText;
}

void ReplayFeeder::setError(const QString& text) {
    const std::lock_guard lock(FErrorMutex);
    FErrorText = text;
}

bool ReplayFeeder::start(const QByteArray& recording, const ReplayOptions& options) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(recording);
    buffer->open(QIODevice::ReadOnly);
    return start(std::move(buffer), options);
}

bool ReplayFeeder::start(std::unique_ptr<QIODevice> recording, const ReplayOptions& options) {
    if (!FPty.isOpen() || FThread.joinable() || recording == nullptr) {
        return false;
    }
    FStop = false;
    FFinished = false;
    uint64_t stale = 0; // a stop request left over from an earlier run
    const ssize_t got = ::read(FStopFd, &stale, sizeof stale);
    static_cast<void>(got);
    ReplayOptions checked = options;
    if (!std::isfinite(checked.speed) || checked.speed <= 0.0) {
        checked.speed = 1.0;
    }
    if (checked.baudRate == 0) {
        checked.baudRate = ReplayOptions{}.baudRate;
    }
    // Only the feeder's thread touches the device until it has ended.
    FRecording = std::move(recording);
    FThread = std::thread([this, checked] { run(checked); });
    return true;
}

void ReplayFeeder::stop() {
    FStop = true;
    if (FStopFd >= 0) {
        const uint64_t one = 1;
        const ssize_t written = ::write(FStopFd, &one, sizeof one);
        static_cast<void>(written);
    }
    if (FThread.joinable()) {
        FThread.join();
    }
}

void ReplayFeeder::run(const ReplayOptions& options) {
    const double speed = options.speed > 0.0 ? options.speed : 1.0;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / speed));
    const double byteSeconds = kBitsPerByte / options.baudRate / speed;
    Clock::time_point next = Clock::now();
    std::string burst;
    for (;;) {
        if (FRecording->pos() != 0 && !FRecording->seek(0)) {
            fail(FRecording->errorString());
            return;
        }
        BurstCutter cutter;
        bool anyBurst = false;
        while (readBurst(cutter, burst)) {
            anyBurst = true;
            // No sleep until the burst starts: its first write is due later anyway.
            if (FStop.load()) {
                return;
            }
            const Clock::time_point now = Clock::now();
            const Clock::time_point start = now - next > kLateLimit ? now : next;
            if (!writeBurst(burst, start, options)) {
                return;
            }
            emit burstWritten(FBytesWritten.load());
            const auto lineTime = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(byteSeconds * static_cast<double>(burst.size())));
            next = start + std::max(period, lineTime);
        }
        if (!cutter.finished()) {
            return; // reading failed
        }
        // An empty recording ends a loop too, instead of going round without a pause.
        if (!options.loop || !anyBurst || FStop.load()) {
            break;
        }
    }
    if (!FStop.load()) {
        FFinished = true;
        emit finished();
    }
}

bool ReplayFeeder::readBurst(BurstCutter& cutter, std::string& burst) {
    std::array<char, kReadBytes> piece;
    while (!cutter.take(burst)) {
        if (cutter.finished() || FStop.load()) {
            return false;
        }
        const qint64 got = FRecording->read(piece.data(), piece.size());
        if (got < 0) {
            fail(FRecording->errorString());
            return false;
        }
        if (got == 0) {
            cutter.finish();
        } else {
            cutter.append(std::string_view(piece.data(), static_cast<std::size_t>(got)));
        }
    }
    return true;
}

void ReplayFeeder::fail(const QString& text) {
    setError(text);
    emit failed(text);
}

bool ReplayFeeder::writeBurst(std::string_view burst, Clock::time_point start,
                              const ReplayOptions& options) {
    if (options.unpaced) {
        return writeAll(burst);
    }
    const double byteSeconds = kBitsPerByte / options.baudRate / options.speed;
    const auto slice = std::max(
        kMinWriteBytes, static_cast<std::size_t>(std::lround(kWriteSliceSeconds / byteSeconds)));
    std::size_t offset = 0;
    while (offset < burst.size()) {
        const std::size_t count = std::min(slice, burst.size() - offset);
        // Each piece goes out when its last byte would have arrived on the line.
        const auto due =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                        byteSeconds * static_cast<double>(offset + count)));
        if (!sleepUntil(due) || !writeAll(burst.substr(offset, count))) {
            return false;
        }
        offset += count;
    }
    return true;
}

bool ReplayFeeder::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        if (FStop.load()) {
            return false;
        }
        const ssize_t written = ::write(FPty.master(), bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            FBytesWritten += written;
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            fail(QString::fromLocal8Bit(SerialStatus::fromErrno().text));
            return false;
        }
        // The line is full: nobody reads the other end. Wait for room, or for stop.
        std::array<pollfd, 2> fds{{{FPty.master(), POLLOUT, 0}, {FStopFd, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            return sleepUntil(Clock::now() + kRetryPause);
        }
        if ((fds[1].revents & POLLIN) != 0) {
            return false;
        }
        if ((fds[0].revents & POLLOUT) == 0 && !sleepUntil(Clock::now() + kRetryPause)) {
            return false;
        }
    }
    return true;
}

bool ReplayFeeder::sleepUntil(Clock::time_point when) {
    for (;;) {
        if (FStop.load()) {
            return false;
        }
        const Clock::time_point now = Clock::now();
        if (now >= when) {
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(when - now);
        const timespec wait{static_cast<time_t>(left.count() / 1000000000),
                            static_cast<long>(left.count() % 1000000000)};
        pollfd stop{FStopFd, POLLIN, 0};
        if (::ppoll(&stop, 1, &wait, nullptr) > 0) {
            return false;
        }
    }
}

} // namespace rovan
