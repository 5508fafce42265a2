#include "app/window_main.h"

#include "app/demo_recording.h"
#include "app/gps_port.h"
#include "app/program_windows.h"
#include "app/signal_closer.h"
#include "serial/replay_feeder.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <optional>

#ifndef ROVAN_DEMO_DATA_DIR
#define ROVAN_DEMO_DATA_DIR ""
#endif

namespace rovan {

namespace {

// Prints once, when the watched window is first painted, the time it happened.
class StartupTrace : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !printed_) {
            printed_ = true;
            const qint64 ms = QDateTime::currentMSecsSinceEpoch();
            std::fprintf(stderr, "rovan: window shown at %lld.%03lld\n",
                         static_cast<long long>(ms / 1000), static_cast<long long>(ms % 1000));
            std::fflush(stderr);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool printed_ = false;
};

int fail(const QString& message) {
    std::fprintf(stderr, "rovan: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int runWindow(const Options& options, int argc, char** argv) {
    QApplication app(argc, argv);
    // The instrument is the main window: its close ends the program, whatever else is open.
    app.setQuitOnLastWindowClosed(false);
    // Installed first, so that a signal during start-up still closes the window (from the
    // event loop, once the window exists) instead of killing the program.
    QPointer<TForm1> instrument;
    const SignalCloser closer([&instrument] {
        if (instrument != nullptr)
            instrument->close();
        else
            QCoreApplication::quit();
    });

    MainWindowSetup setup;
    setup.configFile = QString::fromStdString(options.config);
    setup.dataDir = QString::fromStdString(options.dataDir);
    setup.portOverride = QString::fromStdString(options.gpsd.empty() ? options.port : options.gpsd);
    setup.baudOverride = static_cast<uint32_t>(options.baud);
    setup.recordOverride = options.record;

    // --replay and --demo: a recording played into a pseudo-terminal pair.
    std::optional<QTemporaryDir> scratch;
    ReplayFeeder feeder;
    std::unique_ptr<QFile> recording; // read by the feeder as it plays
    ReplayOptions replay;
    const bool replaying = options.demo || !options.replay.empty();
    if (replaying) {
        QString path = QString::fromStdString(options.replay);
        if (options.demo) {
            path = findDemoRecording(QCoreApplication::applicationDirPath(),
                                     QStringLiteral(ROVAN_DEMO_DATA_DIR));
            if (path.isEmpty())
                return fail(QStringLiteral("the demo drive demo-drive.nmea was not found"));
        }
        recording = std::make_unique<QFile>(path);
        if (!recording->open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1: %2").arg(path, recording->errorString()));
        if (options.demo) {
            scratch.emplace(QDir::temp().filePath(QStringLiteral("rovan-demo-XXXXXX")));
            if (!scratch->isValid())
                return fail(QStringLiteral("cannot create a temporary folder: %1")
                                .arg(scratch->errorString()));
            if (setup.configFile.isEmpty())
                setup.configFile = scratch->filePath(QStringLiteral("rovan.ini"));
            if (setup.dataDir.isEmpty())
                setup.dataDir = scratch->filePath(QStringLiteral("data"));
        }
        if (!feeder.open())
            return fail(
                QStringLiteral("cannot open a pseudo-terminal: %1").arg(feeder.errorText()));
        setup.portOverride = feeder.slavePath();
        replay = replayOptions(options);
        QObject::connect(&feeder, &ReplayFeeder::failed, [](const QString& errorText) {
            fail(QStringLiteral("replay stopped: %1").arg(errorText));
        });
    }

    ProgramWindows windows(std::move(setup));
    TForm1& form = windows.form();
    // Closing the instrument ends the program at once, whatever else is open. (quit() would
    // first ask every window to close, and the current-position dialog refuses while the
    // car stands on a stored place.)
    QObject::connect(&form, &TForm1::closed, &app, [] { QCoreApplication::exit(0); });
    instrument = &form;

    StartupTrace trace;
    if (qEnvironmentVariableIsSet("ROVAN_TRACE_STARTUP"))
        form.installEventFilter(&trace);

    form.show();
    if (replaying)
        feeder.start(std::move(recording), replay);
    return app.exec();
}

} // namespace rovan
