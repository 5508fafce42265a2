#include "decode/decode_live.h"

#include "app/gps_port.h"
#include "app/signal_closer.h"
#include "decode/decoder_places.h"
#include "decode/json_fix_writer.h"
#include "nmea/nmea_intake.h"
#include "serial/replay_feeder.h"
#include "serial/serial_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

} // namespace

int runDecodeLive(const Options& options, int argc, char** argv) {
    QCoreApplication app(argc, argv);

    std::unique_ptr<QFile> recording; // read by the feeder as it plays
    ReplayFeeder feeder;
    QString device = QString::fromStdString(options.port);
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
    const QStringList places =
        loadDecoderPlaces(options, QCoreApplication::applicationDirPath(), stderr);
    writer.setPlaces(&places);
    NmeaIntake intake(nav, counters, writer);

    auto port = std::make_unique<TSerialPort>();
    configureGpsPort(*port);
    port->setCommPort(device);

    qint64 received = 0;
    QElapsedTimer sinceLastBlock;
    sinceLastBlock.start();
    QObject::connect(port.get(), &TSerialPort::OnRxClusterEvent, [&](QObject*) {
        if (port->PeekClusterSize() < 0)
            return;
        port->PeekClusterError(); // error bits play no part in decoding
        const std::string block = port->TakeClusterString();
        received += static_cast<qint64>(block.size());
        sinceLastBlock.restart();
        intake.feed(block);
        writer.flush(); // live output: show each redraw at once
    });

    port->setActive(true);
    if (!port->Active())
        return failWith(QStringLiteral("cannot open %1: %2").arg(device, port->LastErrorText()), 2);
    port->setErrorNoise(0); // from now on errors only; progress messages are no news here

    // While running, report each new kind of trouble once (a vanished device would
    // otherwise report on every pass of the worker).
    quint32 lastPlace = 0, lastCode = 0;
    QObject::connect(port.get(), &TSerialPort::OnProcessError,
                     [&](QObject*, quint32 place, quint32 code, const QString& msg) {
                         if (place == lastPlace && code == lastCode)
                             return;
                         lastPlace = place;
                         lastCode = code;
                         std::fprintf(stderr, "rovan: %s: %s (report %u, code %u)\n",
                                      device.toLocal8Bit().constData(),
                                      msg.toLocal8Bit().constData(), place, code);
                     });

    int status = 0;
    const SignalCloser closer([] { QCoreApplication::quit(); });

    // A replay ends when every byte of the recording has been received and handled: once
    // the feeder has finished, it has written them all.
    QTimer replayDone;
    if (!options.replay.empty()) {
        replayDone.setInterval(50);
        QObject::connect(&replayDone, &QTimer::timeout, [&] {
            if (!feeder.isFinished())
                return;
            if (received >= feeder.bytesWritten()) {
                QCoreApplication::quit();
            } else if (sinceLastBlock.elapsed() > kReplayStallMs) {
                status = failWith(QStringLiteral("only %1 of %2 bytes of the recording arrived")
                                      .arg(received)
                                      .arg(feeder.bytesWritten()),
                                  1);
                QCoreApplication::quit();
            }
        });
        QObject::connect(&feeder, &ReplayFeeder::failed, [&](const QString& errorText) {
            status = failWith(QStringLiteral("replay stopped: %1").arg(errorText), 1);
            QCoreApplication::quit();
        });
        replayDone.start();
        ReplayOptions replay = replayOptions(options);
        replay.loop = false;
        feeder.start(std::move(recording), replay);
    }

    app.exec();
    replayDone.stop();
    feeder.stop();
    port->setActive(false);
    port.reset();
    if (!writer.flush() && status == 0)
        status = failWith(QStringLiteral("cannot write the output"), 1);
    return status;
}

} // namespace rovan
