// The real program on a real X display (Xvfb): `rovan --replay` of a short recording,
// looked at through a screenshot of the whole screen, then ended by SIGTERM. Skipped when
// Xvfb or ImageMagick's `import` is not installed.

#include "child_process.h"
#include "qt_printers.h"
#include "settings/settings_store.h"
#include "xvfb_display.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <climits>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace rovan {
namespace {

using rovan::test::XvfbDisplay;

constexpr int kLimitMs = 30000; // only keeps a broken run from hanging

bool isYellow(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80;
}
bool isNavy(QRgb p) {
    return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) > 100 && qBlue(p) < 160;
}

// Where the window of a first start lies: left 50, top 10, the face 5 pixels inside.
constexpr QPoint kFaceCentre(50 + 5 + 90, 10 + 5 + 90);

// Width of the yellow ink in a band across the middle of the dial: the speed number
// ("100" is about three times as wide as one digit; the rose letters lie further out).
int speedInkWidth(const QImage& shot) {
    int left = INT_MAX;
    int right = INT_MIN;
    for (int y = kFaceCentre.y() - 10; y <= kFaceCentre.y() + 10; ++y) {
        for (int x = kFaceCentre.x() - 75; x <= kFaceCentre.x() + 75; ++x) {
            if (isYellow(shot.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right >= left ? right - left + 1 : 0;
}

// Share of the dial's pixels of a colour.
double dialShare(const QImage& shot, bool (*ofColour)(QRgb)) {
    int matching = 0;
    int all = 0;
    for (int y = -85; y <= 85; ++y) {
        for (int x = -85; x <= 85; ++x) {
            if (x * x + y * y > 85 * 85)
                continue;
            ++all;
            matching += ofColour(shot.pixel(kFaceCentre.x() + x, kFaceCentre.y() + y));
        }
    }
    return static_cast<double>(matching) / all;
}

double navyShare(const QImage& shot) {
    return dialShare(shot, isNavy);
}

// The dial of the night palette.
double blackShare(const QImage& shot) {
    return dialShare(shot, [](QRgb p) { return (p & 0xffffff) == 0; });
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
            GTEST_SKIP() << "ImageMagick's import is not installed";
        ASSERT_TRUE(display.start()) << "no Xvfb display could be started";
        ASSERT_TRUE(dir.isValid());
    }

    void TearDown() override {
        if (rovan.state() != QProcess::NotRunning) {
            rovan.kill();
            rovan.waitForFinished(kLimitMs);
        }
    }

    // Starts the program on the Xvfb display; `tmpDir` becomes its TMPDIR when given.
    void startRovan(const QStringList& arguments, const QString& tmpDir = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display.name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (!tmpDir.isEmpty()) {
            env.insert(QStringLiteral("TMPDIR"), tmpDir);
            // Qt would otherwise make its runtime folder in TMPDIR.
            const QString runtime = dir.filePath(QStringLiteral("runtime"));
            QDir().mkpath(runtime);
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        }
        rovan.setProcessEnvironment(env);
        rovan.setProcessChannelMode(QProcess::ForwardedChannels);
        rovan.start(QStringLiteral(ROVAN_BINARY), arguments);
        ASSERT_TRUE(rovan.waitForStarted(kLimitMs));
    }

    // Screenshots until `shows` holds for one; gives the last one taken.
    QImage waitForScreen(const std::function<bool(const QImage&)>& shows) {
        QImage shot;
        const QDeadlineTimer deadline(kLimitMs);
        while (!deadline.hasExpired() && rovan.state() == QProcess::Running) {
            shot = display.screenshot();
            if (!shot.isNull() && shows(shot))
                break;
            QThread::msleep(200);
        }
        return shot;
    }

    void keepOnFailure(const QImage& shot) {
        if (!HasFailure())
            return;
        const QString kept = QDir::temp().filePath(QStringLiteral("rovan-e2e-failed.png"));
        shot.save(kept);
        ADD_FAILURE() << "screenshot kept in " << kept.toStdString();
    }

    // SIGTERM closes the window as "&Beenden" does and the program ends normally.
    void terminate() {
        ASSERT_EQ(rovan.state(), QProcess::Running);
        ASSERT_EQ(::kill(static_cast<pid_t>(rovan.processId()), SIGTERM), 0);
        ASSERT_TRUE(rovan.waitForFinished(kLimitMs));
        EXPECT_EQ(rovan.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(rovan.exitCode(), 0);
    }

    // The steady 100 km/h drive, 20 times faster, settings in `config`.
    void startSteadyDrive() {
        startRovan({QStringLiteral("--replay"),
                    QStringLiteral(ROVAN_TEST_DATA "/app/steady-100kmh.nmea"),
                    QStringLiteral("--speed"), QStringLiteral("20"), QStringLiteral("--config"),
                    config, QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data"))});
    }

    XvfbDisplay display;
    QTemporaryDir dir;
    QString config = dir.filePath(QStringLiteral("rovan.ini"));
    QProcess rovan;
};

TEST_F(EndToEnd, TheProgramShowsAReplayAndWritesItsSettingsWhenTerminated) {
    startSteadyDrive();

    // The face shows 100 km/h once the first fixes have arrived.
    const QImage shot = waitForScreen([](const QImage& s) { return speedInkWidth(s) > 100; });
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(speedInkWidth(shot), 100) << "three yellow digits across the dial";
    EXPECT_GT(navyShare(shot), 0.5) << "the navy dial";
    EXPECT_FALSE(isNavy(shot.pixel(52, 12))) << "the corner of the window is cut away";
    keepOnFailure(shot);

    terminate();
    ASSERT_TRUE(QFile::exists(config));
    const Settings written = SettingsStore(config).load();
    EXPECT_EQ(QPoint(written.left, written.top), QPoint(50, 10));
    EXPECT_EQ(written.comPort, QStringLiteral("Com5")) << "the replay leaves the stored port";
    EXPECT_GT(written.storedTotalKm, 0.0) << "the replay drove some distance";
}

// Qt ends the program with exit() when the X server goes away; the drive's total is
// written on the way out (the settings writes while driving come only once a minute).
TEST_F(EndToEnd, TheDisplayServerGoingAwayKeepsTheDrive) {
    startSteadyDrive();
    const QImage shot = waitForScreen([](const QImage& s) { return speedInkWidth(s) > 100; });
    ASSERT_GT(speedInkWidth(shot), 100) << "driving";
    QThread::msleep(500);

    display.kill();
    ASSERT_TRUE(rovan.waitForFinished(kLimitMs));
    ASSERT_TRUE(QFile::exists(config));
    EXPECT_GT(SettingsStore(config).load().storedTotalKm, 0.0);
    // The journal holds the drive: its header and one line.
    QFile journal(dir.filePath(QStringLiteral("data/fahrtenbuch.csv")));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_EQ(journal.readAll().count("\r\n"), 2);
}

// The dial alone, without the screen around the window.
QImage dialOf(const QImage& shot) {
    return shot.copy(kFaceCentre.x() - 85, kFaceCentre.y() - 85, 171, 171);
}

TEST_F(EndToEnd, AReceiverThatEndsItsSecondsWithSatellitesIsRedrawnEverySecond) {
    // The Haicom 305N hands over each second at once and ends it with GSV; the replay writes
    // each second in one write, as a USB receiver does. Speed, course and altitude change
    // from second to second once it moves.
    startRovan({QStringLiteral("--replay"),
                QStringLiteral(ROVAN_TEST_DATA "/nmea/haicom-305N.nmea"), QStringLiteral("--speed"),
                QStringLiteral("4"), QStringLiteral("--config"),
                dir.filePath(QStringLiteral("rovan.ini")), QStringLiteral("--data-dir"),
                dir.filePath(QStringLiteral("data"))});

    // The waiting text gives way to the dial: a night dial, since the recording is of an
    // evening at Brisbane (09:52 UTC, 19:52 local time in April, after civil dusk).
    QImage shot = waitForScreen([](const QImage& s) { return blackShare(s) > 0.5; });
    EXPECT_GT(blackShare(shot), 0.5) << "the night face replaces the waiting text";
    keepOnFailure(shot);
    ASSERT_FALSE(HasFailure());

    // Half a second apart (two seconds of the recording), the dial keeps changing.
    int changes = 0;
    QImage dial = dialOf(shot);
    for (int i = 0; i < 16 && changes < 5 && rovan.state() == QProcess::Running; ++i) {
        QThread::msleep(500);
        shot = display.screenshot();
        ASSERT_FALSE(shot.isNull());
        if (dialOf(shot) != dial)
            ++changes;
        dial = dialOf(shot);
    }
    EXPECT_GE(changes, 5) << "the face is redrawn as the seconds come in";
    keepOnFailure(shot);
    terminate();
}

TEST_F(EndToEnd, TheDemoKeepsItsSettingsAndFilesInATemporaryFolderRemovedAtExit) {
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    startRovan({QStringLiteral("--demo"), QStringLiteral("--speed"), QStringLiteral("4")}, tmp);

    const QImage shot = waitForScreen([](const QImage& s) { return navyShare(s) > 0.5; });
    EXPECT_GT(navyShare(shot), 0.5) << "the demo drive is shown";
    keepOnFailure(shot);
    QStringList folders = QDir(tmp).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 2) << "the demo's and the about box font's while running";
    folders.sort();
    EXPECT_TRUE(folders[0].startsWith(QStringLiteral("rovan-demo-")));
    EXPECT_TRUE(folders[1].startsWith(QStringLiteral("rovan-font-")));

    terminate();
    EXPECT_TRUE(QDir(tmp).isEmpty()) << "removed at exit";
}

// A second copy on the same settings file shows "ROVAN läuft bereits." in a box that waits
// for a finger. A signal (the car PC shutting down, Ctrl+C, a session hanging up) ends it
// at once with status 1, as it ends the first copy; standard error says why.
TEST_F(EndToEnd, TheAlreadyRunningBoxEndsAtASignal) {
    startSteadyDrive();
    const QImage shot = waitForScreen([](const QImage& s) { return speedInkWidth(s) > 0; });
    ASSERT_GT(speedInkWidth(shot), 0) << "the first copy runs";
    keepOnFailure(shot);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        QProcess second;
        second.setProcessEnvironment(rovan.processEnvironment());
        second.start(QStringLiteral(ROVAN_BINARY), rovan.arguments());
        ASSERT_TRUE(second.waitForStarted(kLimitMs));
        QByteArray said;
        const QDeadlineTimer deadline(kLimitMs);
        const QByteArray refusal = QStringLiteral("rovan: ROVAN läuft bereits.\n").toUtf8();
        while (!said.contains(refusal) && !deadline.hasExpired() &&
               second.state() == QProcess::Running) {
            second.waitForReadyRead(100);
            said += second.readAllStandardError();
        }
        QThread::msleep(300); // the box comes up
        ASSERT_EQ(second.state(), QProcess::Running) << "the box waits: " << said.data();
        ASSERT_EQ(::kill(static_cast<pid_t>(second.processId()), signal), 0);
        const bool ended = second.waitForFinished(kLimitMs);
        EXPECT_TRUE(ended) << "the box is still open";
        if (!ended) {
            second.kill();
            second.waitForFinished(kLimitMs);
        }
        said += second.readAllStandardError();
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 1);
        EXPECT_TRUE(said.contains(refusal)) << said.data();
    }
    terminate();
}

} // namespace
} // namespace rovan
