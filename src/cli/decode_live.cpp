#include "cli/decode_live.h"

#include "cli/replay_options.h"
#include "cli/signal_closer.h"
#include "cli/decode_summary.h"
#include "cli/decoder_places.h"
#include "cli/json_fix_writer.h"
#include "link/gpsd_address.h"
#include "link/receiver_link.h"
#include "nmea/nmea_intake.h"
#include "files/data_directory.h"
#include "link/replay_feeder.h"
#include "serial/serial_port.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace rovan {

namespace {

// After the whole recording is written, give up when nothing has arrived for this long.
constexpr int kReplayStallMs = 10000;

int failWith(const QString& message, int status) {
    std::fprintf(stderr, "rovan: %s\n", message.toLocal8Bit().constData());
    return status;
}

// The decoder's hooks, with every fix report also told to the link, whose health needs them.
class LinkedHooks : public FixHooks {
public:
    LinkedHooks(FixHooks& inner, ReceiverLink& link) : inner_(inner), link_(link) {}
    bool logEnabled() const override { return inner_.logEnabled(); }
    void logLine(std::string_view line) override { inner_.logLine(line); }
    void distanceCovered(double km) override { inner_.distanceCovered(km); }
    void chartSample(const NavState& nav) override { inner_.chartSample(nav); }
    void fixReported(const FixReport& report) override {
        link_.fixReported(report);
        inner_.fixReported(report);
    }
    void rmcHandled(NavState& nav) override { inner_.rmcHandled(nav); }
    void redraw(const NavState& nav, long lineNumber, FixSentence kind) override {
        inner_.redraw(nav, lineNumber, kind);
    }

private:
    FixHooks& inner_;
    ReceiverLink& link_;
};

// Runs the event loop until the link's first open attempt has an outcome.
void awaitFirstOpen(ReceiverLink& link) {
    QEventLoop loop;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&link, &ReceiverLink::healthChanged, &loop, &QEventLoop::quit);
    giveUp.start(GpsdSource::kConnectTimeoutMs + 1000);
    while (!link.isOpen() && link.health().state() != LinkState::Unopenable && giveUp.isActive())
        loop.exec();
}

} // namespace

int runDecodeLive(const Options& options, int argc, char** argv) {
    QCoreApplication app(argc, argv);

    std::unique_ptr<QFile> recording; // read by the feeder as it plays
    ReplayFeeder feeder;
    QString device = QString::fromStdString(options.gpsd.empty() ? options.port : options.gpsd);
    if (!options.replay.empty()) {
        recording = std::make_unique<QFile>(QString::fromStdString(options.replay));
        if (!recording->open(QIODevice::ReadOnly))
            return failWith(QStringLiteral("cannot open %1: %2")
                                .arg(recording->fileName(), recording->errorString()),
                            2);
        if (!feeder.open())
            return failWith(
                QStringLiteral("cannot open a pseudo-terminal: %1").arg(feeder.errorText()), 2);
        device = feeder.slavePath();
    }

    NavState nav;
    OdometerCounters counters;
    JsonFixWriter writer(counters, stdout);
    const QStringList places = loadDecoderPlaces(options, stderr);
    writer.setPlaces(&places);
    ReceiverLink link;
    LinkedHooks hooks(writer, link);
    NmeaIntake intake(nav, hooks);
    link.setPortName(device);
    if (options.baud != 0)
        link.setBaudRate(static_cast<uint32_t>(options.baud));
    // A recording that cannot be written is said once per run of failures (the link's
    // rule); decoding goes on, and the run ends with status 1. A recording folder that
    // cannot be used was said at the start (path_options.h).
    bool recordingFailed = false;
    if (options.record) {
        link.setRecording(true, resolveDataDirectory(QString::fromStdString(options.dataDir),
                                                     fallbackDataDirectory())
                                    .path);
        QObject::connect(&link, &ReceiverLink::recordingFailed, [&](const QString& message) {
            failWith(message, 1);
            recordingFailed = true;
        });
    }

    int status = 0;
    // A replay ends when every byte of the recording has been received and handled: once the
    // feeder has written them all, each block asks whether they are in. Should some stay
    // missing, the run gives up when no block has come for a while.
    qint64 received = 0;
    bool allWritten = false;
    QTimer stalled;
    stalled.setSingleShot(true);
    stalled.setInterval(kReplayStallMs);
    QObject::connect(&stalled, &QTimer::timeout, [&] {
        status = failWith(QStringLiteral("only %1 of %2 bytes of the recording arrived")
                              .arg(received)
                              .arg(feeder.bytesWritten()),
                          1);
        QCoreApplication::quit();
    });
    const auto endReplayWhenAllArrived = [&] {
        if (!allWritten)
            return;
        if (received >= feeder.bytesWritten())
            QCoreApplication::quit();
        else
            stalled.start();
    };
    QObject::connect(&link, &ReceiverLink::blockReady, [&] {
        const std::string block = link.takeBlock();
        if (block.empty())
            return;
        received += static_cast<qint64>(block.size());
        intake.feed(block);
        writer.flush(); // live output: show each redraw at once
        endReplayWhenAllArrived();
    });

    // A receiver that cannot be opened at the start ends the run; one that goes away later
    // is opened again every two seconds until it is back.
    link.setActive(true);
    awaitFirstOpen(link);
    if (!link.isOpen()) {
        const QString reason =
            gpsdAddress(device) ? link.health().reason() : link.serialPort().LastErrorText();
        return failWith(QStringLiteral("cannot open %1: %2").arg(device, reason), 2);
    }

    const SignalCloser closer([] { QCoreApplication::quit(); });

    if (!options.replay.empty()) {
        // The feeder signals from its own thread; these run on the main thread.
        QObject::connect(&feeder, &ReplayFeeder::finished, &app, [&] {
            allWritten = true;
            endReplayWhenAllArrived();
        });
        QObject::connect(&feeder, &ReplayFeeder::failed, &app, [&](const QString& errorText) {
            status = failWith(QStringLiteral("replay stopped: %1").arg(errorText), 1);
            QCoreApplication::quit();
        });
        ReplayOptions replay = replayOptions(options);
        replay.loop = false;
        feeder.start(std::move(recording), replay);
    }

    app.exec();
    stalled.stop();
    feeder.stop();
    link.setActive(false);
    if (!writer.flush() && status == 0)
        status = failWith(QStringLiteral("cannot write the output"), 1);
    if (status == 0)
        status = finishDecodeSummary(intake, writer.objectsWritten(), options.quiet, stderr);
    if (status == 0 && recordingFailed)
        status = 1;
    return status;
}

} // namespace rovan
