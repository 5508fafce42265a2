#pragma once

#include "link/pty_pair.h"
#include "link/replay_bursts.h"

#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace rovan {

struct ReplayOptions {
    double speed = 1.0;   // times faster than the receiver
    bool unpaced = false; // "max": as fast as the reader takes the bytes
    bool loop = false;    // start again at the end, until stopped
    uint32_t baudRate = 4800;
};

// Reads a --speed value: "max" (any case) or a positive number. False when neither.
bool parseReplaySpeed(const QString& text, ReplayOptions& options);

// Plays a recorded NMEA stream into a pseudo-terminal at the receiver's pace, so that a
// serial port opened on slavePath() receives it like the output of a real GPS receiver:
// one burst per second of recording time (splitIntoBursts), each written at once when its
// last byte would have arrived on a 4800 baud line (a burst of more than a second of line
// time in pieces of a second), as a USB receiver delivers it. The recording is read as it
// is played (BurstCutter), so a long one is never held whole. The writing runs in a thread
// of its own; when the reader does not read, the thread waits for room in the line without
// spinning. Stopping or destroying the feeder ends the thread at once.
class ReplayFeeder : public QObject {
    Q_OBJECT

public:
    explicit ReplayFeeder(QObject* parent = nullptr);
    ~ReplayFeeder() override;

    ReplayFeeder(const ReplayFeeder&) = delete;
    ReplayFeeder& operator=(const ReplayFeeder&) = delete;

    // Makes the pseudo-terminal pair; false (see errorText()) when that fails.
    bool open();
    // The device to open as the serial port, e.g. "/dev/pts/3".
    QString slavePath() const;
    QString errorText() const;

    // Starts writing `recording`, a device open for reading (a file) that the feeder's thread
    // reads from now on (and seeks to its start to loop); false when the pair is not open or
    // writing has already started.
    bool start(std::unique_ptr<QIODevice> recording, const ReplayOptions& options);
    // The same for a recording in memory.
    bool start(const QByteArray& recording, const ReplayOptions& options);
    void stop();
    // The whole recording has been written (while looping only when it was empty).
    bool isFinished() const { return FFinished.load(); }
    qint64 bytesWritten() const { return FBytesWritten.load(); }

signals:
    // The whole recording has been written (while looping only when it was empty).
    void finished();
    // Writing or reading the recording failed; the feeder has stopped.
    void failed(const QString& errorText);
    // A burst has been written completely; emitted from the feeder's thread.
    void burstWritten(qint64 totalBytes);

private:
    using Clock = std::chrono::steady_clock;

    void run(const ReplayOptions& options);
    // The next burst of the recording into `burst`; false at its end or when reading fails
    // (then failed() has been emitted).
    bool readBurst(BurstCutter& cutter, std::string& burst);
    void fail(const QString& text);
    // Writes one burst paced from `start`; false when stopped or failed.
    bool writeBurst(std::string_view burst, Clock::time_point start, const ReplayOptions& options);
    bool writeAll(std::string_view bytes);
    // Sleeps until `when`; false when stopped meanwhile.
    bool sleepUntil(Clock::time_point when);
    void setError(const QString& text);

    std::unique_ptr<QIODevice> FRecording;
    PtyPair FPty;
    int FStopFd = -1;
    std::thread FThread;
    std::atomic<bool> FStop{false};
    std::atomic<bool> FFinished{false};
    std::atomic<qint64> FBytesWritten{0};
    mutable std::mutex FErrorMutex;
    QString FErrorText;
};

} // namespace rovan
