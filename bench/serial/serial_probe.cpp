// Both ends of a serial line for the benchmark script, as separate processes:
//
//   serial_probe pace FILE [--delay S] [--for S] [--piece N] [--every MS]
//       makes a pseudo-terminal pair, prints "SLAVE <path>", waits S seconds, then writes
//       FILE in a loop for S seconds as a 4800 baud receiver sends it: one burst per second
//       of recording time, in pieces of N bytes (48) each written when its last byte would
//       arrive (a UART FIFO or an adapter's latency timer handing them over), printing
//       "PIECE <ms> <total bytes>" after every write. Then "END <ms>"; exiting closes the
//       line. With --every, a receiver on USB instead: each second's burst is handed over
//       in 1000/MS equal parts, each at once, MS apart (5-10 Hz receivers).
//   serial_probe feed FILE [--speed X|max] [--for S]
//       the same through ReplayFeeder (looping), printing "BURST <ms> <total bytes>".
//   serial_probe receive DEVICE [--seconds S]
//       opens DEVICE with SerialPort and the main window's values and prints
//       "BLOCK <ms> <size>" for each delivered block, "CPU <ms> <seconds> <runs>" (time on a
//       processor and times put on one, i.e. wake-ups, of all threads, from schedstat)
//       every second, and "REPORT <place> <code> <msg>" for errors.
//
// <ms> is CLOCK_MONOTONIC in milliseconds, shared by all processes.

#include "link/pty_pair.h"
#include "link/replay_bursts.h"
#include "link/replay_feeder.h"
#include "serial/serial_port.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <poll.h>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace {

double nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Usage {
    double seconds = 0; // on a processor, all threads
    long long runs = 0; // times a thread was put on a processor: its wake-ups
};

// From the scheduler's own accounting of each thread (nanoseconds, not ticks).
Usage usageNow() {
    Usage usage;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task) + QStringLiteral("/schedstat"));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QList<QByteArray> fields = stat.readAll().split(' ');
        if (fields.size() >= 3) {
            usage.seconds += fields[0].toDouble() / 1e9;
            usage.runs += fields[2].trimmed().toLongLong();
        }
    }
    return usage;
}

QString option(const QStringList& args, const QString& name, const QString& fallback) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd room{fd, POLLOUT, 0};
            ::poll(&room, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

int pace(const QStringList& args) {
    using Clock = std::chrono::steady_clock;
    QFile file(args.at(2));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(2)));
        return 2;
    }
    const QByteArray recording = file.readAll();
    const auto delay =
        std::chrono::seconds(option(args, QStringLiteral("--delay"), QStringLiteral("0")).toInt());
    const auto duration =
        std::chrono::seconds(option(args, QStringLiteral("--for"), QStringLiteral("60")).toInt());
    rovan::PtyPair pty;
    if (!pty.open().ok()) {
        std::fprintf(stderr, "cannot make a pseudo-terminal\n");
        return 2;
    }
    std::printf("SLAVE %s\n", pty.slavePath().c_str());
    std::fflush(stdout);
    std::this_thread::sleep_for(delay);

    const auto piece = static_cast<std::size_t>(
        std::max(1, option(args, QStringLiteral("--piece"), QStringLiteral("48")).toInt()));
    const int everyMs = option(args, QStringLiteral("--every"), QStringLiteral("0")).toInt();
    const std::chrono::duration<double, std::milli> byteTime(10.0 * 1000.0 / 4800.0);
    const auto bursts = rovan::splitIntoBursts(
        std::string_view(recording.constData(), static_cast<std::size_t>(recording.size())));
    const Clock::time_point stop = Clock::now() + duration;
    Clock::time_point next = Clock::now();
    long long total = 0;
    while (Clock::now() < stop) {
        for (const std::string_view burst : bursts) {
            const Clock::time_point start = std::max(next, Clock::now());
            const std::size_t parts = everyMs > 0 ? static_cast<std::size_t>(1000 / everyMs) : 0;
            const std::size_t step = parts > 0 ? (burst.size() + parts - 1) / parts : piece;
            for (std::size_t offset = 0, k = 0; offset < burst.size(); offset += step, ++k) {
                const std::size_t count = std::min(step, burst.size() - offset);
                std::this_thread::sleep_until(
                    start +
                    (parts > 0 ? std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::milliseconds(everyMs) * static_cast<long long>(k))
                               : std::chrono::duration_cast<Clock::duration>(
                                     byteTime * static_cast<double>(offset + count))));
                if (!writeAll(pty.master(), burst.substr(offset, count))) {
                    return 1;
                }
                total += static_cast<long long>(count);
                std::printf("PIECE %.3f %lld\n", nowMs(), total);
            }
            next = start +
                   std::max<Clock::duration>(std::chrono::seconds(1),
                                             std::chrono::duration_cast<Clock::duration>(
                                                 byteTime * static_cast<double>(burst.size())));
            if (Clock::now() >= stop) {
                break;
            }
        }
    }
    std::printf("END %.3f\n", nowMs());
    return 0;
}

int feed(QCoreApplication& app, const QStringList& args) {
    QFile file(args.at(2));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(2)));
        return 2;
    }
    rovan::ReplayOptions options;
    options.loop = true;
    if (!rovan::parseReplaySpeed(option(args, QStringLiteral("--speed"), QStringLiteral("1")),
                                 options)) {
        std::fprintf(stderr, "bad --speed\n");
        return 2;
    }
    const int forMs = option(args, QStringLiteral("--for"), QStringLiteral("60")).toInt() * 1000;

    rovan::ReplayFeeder feeder;
    if (!feeder.open()) {
        std::fprintf(stderr, "cannot make a pseudo-terminal: %s\n", qPrintable(feeder.errorText()));
        return 2;
    }
    QObject::connect(
        &feeder, &rovan::ReplayFeeder::burstWritten, &feeder,
        [](qint64 total) {
            std::printf("BURST %.3f %lld\n", nowMs(), static_cast<long long>(total));
        },
        Qt::DirectConnection);
    std::printf("SLAVE %s\n", qPrintable(feeder.slavePath()));
    std::fflush(stdout);
    const QByteArray recording = file.readAll();
    feeder.start(recording, options);
    QTimer::singleShot(forMs, &app, [&] {
        feeder.stop();
        std::printf("END %.3f\n", nowMs());
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}

int receive(QCoreApplication& app, const QStringList& args) {
    const int seconds = option(args, QStringLiteral("--seconds"), QStringLiteral("60")).toInt();
    rovan::SerialPort port;
    port.setCommPort(args.at(2));
    port.setBaudRate(4800);
    port.setRTOCharDelayTime(2300);
    port.setClusterSize(140);
    port.setWTOCharDelayTime(2300);
    port.setErrorNoise(255);
    QObject::connect(&port, &rovan::SerialPort::OnRxClusterEvent, &port, [&] {
        const int32_t size = port.PeekClusterSize();
        if (size >= 0) {
            port.PeekClusterError();
            port.TakeClusterString();
            std::printf("BLOCK %.3f %d\n", nowMs(), size);
        }
    });
    QObject::connect(&port, &rovan::SerialPort::OnProcessError, &port,
                     [](QObject*, quint32 place, quint32 code, const QString& msg) {
                         if (place >= 200) { // errors only, not the progress messages
                             std::printf("REPORT %u %u %s\n", place, code, qPrintable(msg));
                         }
                     });
    port.setActive(true);
    if (!port.Active()) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(args.at(2)),
                     qPrintable(port.LastErrorText()));
        return 2;
    }
    std::printf("OPEN %.3f\n", nowMs());
    QTimer cpu;
    QObject::connect(&cpu, &QTimer::timeout, [] {
        const Usage usage = usageNow();
        std::printf("CPU %.3f %.6f %lld\n", nowMs(), usage.seconds, usage.runs);
        std::fflush(stdout);
    });
    cpu.start(1000);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    const int result = app.exec();
    port.setActive(false);
    std::printf("DONE %.3f\n", nowMs());
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("pace")) {
        return pace(args);
    }
    if (args.size() >= 3 && args.at(1) == QLatin1String("feed")) {
        return feed(app, args);
    }
    if (args.size() >= 3 && args.at(1) == QLatin1String("receive")) {
        return receive(app, args);
    }
    std::fprintf(stderr,
                 "usage: serial_probe pace FILE [--delay S] [--for S] [--piece N] [--every MS]\n"
                 "       serial_probe feed FILE [--speed X|max] [--for S]\n"
                 "       serial_probe receive DEVICE [--seconds S]\n");
    return 2;
}
