#include "ui/instrument_program.h"

#include "cli/demo_recording.h"
#include "cli/replay_options.h"
#include "settings/lock_file.h"
#include "cli/program_path.h"
#include "ui/program_windows.h"
#include "settings/settings_store.h"
#include "cli/signal_closer.h"
#include "cli/window_platform.h"
#include "link/replay_feeder.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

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

int fail(const QString& message, int status = 1) {
    std::fprintf(stderr, "rovan: %s\n", message.toLocal8Bit().constData());
    return status;
}

// The settings write interval while driving: ROVAN_SAVE_INTERVAL_MS when it is set to a
// number from 1 to the usual 60000, else that.
int settingsSaveInterval(int usual) {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ROVAN_SAVE_INTERVAL_MS", &ok);
    return ok && ms >= 1 && ms <= usual ? ms : usual;
}

// The settings file as the system finds it, links followed, so that every name that reaches
// one file (--config through a link to it or to its folder) gives the same lock. A file not
// there yet (a first start) or a link to nothing: its folder followed.
QString resolvedSettingsFile(const QString& settingsFile) {
    const QFileInfo info(settingsFile);
    if (const QString real = info.canonicalFilePath(); !real.isEmpty())
        return real;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

// Two copies with one settings file would each write their own total over the other's.
// The lock "<settings file>.running" is held for the program's life; one that no running
// ROVAN holds (left by a program killed or cut off) is taken over, whatever it holds
// (lock_file.h). False when another copy holds it. A lock that cannot be made at all (a
// read-only folder) does not stop the program, whose settings write will report that
// folder; nor does something else under its name, which is said and left alone.
bool lockSettingsFile(LockFile& lock) {
    switch (lock.tryLock()) {
    case LockFile::Result::HeldByOther:
        return false;
    case LockFile::Result::NotARegularFile:
        fail(QStringLiteral("%1 ist keine gewöhnliche Datei; ein zweiter Start mit derselben "
                            "Einstellungsdatei wird nicht erkannt")
                 .arg(lock.path()));
        return true;
    case LockFile::Result::Locked:
    case LockFile::Result::Failed:
        return true;
    }
    return true;
}

// The instrument while it is open. Qt ends the program with exit() when the connection to
// the X server breaks (the display server ended before the program); the settings are then
// written from an exit handler, as the close would have written them.
InstrumentWindow* gOpenInstrument = nullptr;

extern "C" void writeSettingsAtExit() {
    if (InstrumentWindow* window = std::exchange(gOpenInstrument, nullptr))
        window->writeSettingsBeforeExit();
}

// Clears gOpenInstrument when the window closes or runWindow returns.
class OpenInstrument {
public:
    explicit OpenInstrument(InstrumentWindow& window) {
        static const bool registered = std::atexit(writeSettingsAtExit) == 0;
        if (registered)
            gOpenInstrument = &window;
    }
    ~OpenInstrument() { gOpenInstrument = nullptr; }
    OpenInstrument(const OpenInstrument&) = delete;
    OpenInstrument& operator=(const OpenInstrument&) = delete;
};

// Said on standard error and in a box on the screen; the signal closer closes the box
// through `box` (a car PC shutting down must not wait for a finger).
int alreadyRunning(QPointer<QMessageBox>& box) {
    const QString text = QStringLiteral("ROVAN läuft bereits.");
    fail(text);
    const QString platform = QGuiApplication::platformName();
    if (platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal")) {
        QMessageBox shown(QMessageBox::Critical, QStringLiteral("ROVAN"), text);
        box = &shown;
        shown.exec();
    }
    return 1;
}

} // namespace

int runWindow(const Options& options, int argc, char** argv) {
    // What can fail without a window is checked first: the recording, then the display.
    const bool replaying = options.demo || !options.replay.empty();
    std::unique_ptr<QFile> recording; // read by the feeder as it plays
    if (replaying) {
        QString path = QString::fromStdString(options.replay);
        if (options.demo) {
            path = findDemoRecording(programDirectory(), QStringLiteral(ROVAN_DEMO_DATA_DIR));
            if (path.isEmpty())
                return fail(QStringLiteral("the demo drive demo-drive.nmea was not found"), 2);
        }
        recording = std::make_unique<QFile>(path);
        if (!recording->open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1: %2").arg(path, recording->errorString()),
                        2);
    }
    DisplayCheck display;
    if (!prepareWindowPlatform(display))
        return 2;

    PlatformStartGuard starting;
    QApplication app(argc, argv);
    starting.release();
    display.release(); // Qt is the server's client now
    // The instrument is the main window: its close ends the program, whatever else is open.
    app.setQuitOnLastWindowClosed(false);
    // Installed first, so that a signal during start-up still closes the window (from the
    // event loop, once the window exists) instead of killing the program.
    QPointer<InstrumentWindow> instrument;
    QPointer<QMessageBox> refusal; // "ROVAN läuft bereits." while it is shown
    const SignalCloser closer([&instrument, &refusal] {
        if (instrument != nullptr)
            instrument->closeOnSignal();
        else if (refusal != nullptr)
            refusal->done(QMessageBox::Cancel);
        else
            QCoreApplication::quit();
    });

    InstrumentWindowSetup setup;
    setup.configFile = QString::fromStdString(options.config);
    setup.dataDir = QString::fromStdString(options.dataDir);
    setup.commandLine.port =
        QString::fromStdString(options.gpsd.empty() ? options.port : options.gpsd);
    setup.commandLine.baudRate = static_cast<uint32_t>(options.baud);
    setup.commandLine.record = options.record;

    // --replay and --demo: a recording played into a pseudo-terminal pair.
    std::optional<QTemporaryDir> scratch;
    ReplayFeeder feeder;
    ReplayOptions replay;
    if (replaying) {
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
        setup.commandLine.port = feeder.slavePath();
        replay = replayOptions(options);
        QObject::connect(&feeder, &ReplayFeeder::failed, [](const QString& errorText) {
            fail(QStringLiteral("replay stopped: %1").arg(errorText));
        });
    }

    const QString settingsFile =
        setup.configFile.isEmpty() ? SettingsStore().fileName() : setup.configFile;
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    LockFile running(resolvedSettingsFile(settingsFile) + QStringLiteral(".running"));
    if (!lockSettingsFile(running))
        return alreadyRunning(refusal);
    setup.settingsSaveIntervalMs = settingsSaveInterval(setup.settingsSaveIntervalMs);

    ProgramWindows windows(std::move(setup));
    InstrumentWindow& window = windows.instrument();
    // Closing the instrument ends the program at once, whatever else is open. (quit() would
    // first ask every window to close, and the current-position dialog refuses while the
    // car stands on a stored place.)
    const OpenInstrument open(window);
    QObject::connect(&window, &InstrumentWindow::closed, &app, [&window] {
        gOpenInstrument = nullptr; // written by the close
        QCoreApplication::exit(window.exitCode());
    });
    instrument = &window;

    StartupTrace trace;
    if (qEnvironmentVariableIsSet("ROVAN_TRACE_STARTUP"))
        window.installEventFilter(&trace);

    window.show();
    if (replaying)
        feeder.start(std::move(recording), replay);
    return app.exec();
}

} // namespace rovan
