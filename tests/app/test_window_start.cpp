// Before Qt starts: the window system is chosen, and a window mode that cannot open ends
// with its reason and status 2 instead of Qt's abort.
#include "app/window_platform.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rovan {
namespace {

TEST(WindowPlatform, ChosenFromTheEnvironment) {
    const std::string noDisplay = "rovan: kein Bildschirm (DISPLAY/WAYLAND_DISPLAY nicht gesetzt)";
    struct Row {
        const char* qpa;
        const char* display;
        const char* wayland;
        std::string platform;
        bool warning;
        std::string error;
    };
    const Row rows[] = {
        {nullptr, ":0", nullptr, "xcb", false, ""},
        {nullptr, ":0", "wayland-0", "xcb", false, ""},    // XWayland: placed and on top
        {"", ":1", "", "xcb", false, ""},                  // empty counts as unset
        {nullptr, nullptr, "wayland-0", "", true, ""},     // no XWayland: Qt's own choice
        {nullptr, nullptr, nullptr, "", false, noDisplay}, // Qt would abort
        {"", "", "", "", false, noDisplay},
        {"wayland", ":0", "wayland-0", "", false, ""}, // the user's choice is kept
        {"offscreen", nullptr, nullptr, "", false, ""},
        {"xcb", nullptr, "wayland-0", "", false, noDisplay},
        {"wayland-egl", ":0", nullptr, "", false, noDisplay},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.qpa ? row.qpa : "-") + " " +
                     (row.display ? row.display : "-") + " " + (row.wayland ? row.wayland : "-"));
        const WindowPlatform choice = chooseWindowPlatform(row.qpa, row.display, row.wayland);
        EXPECT_EQ(choice.platform, row.platform);
        EXPECT_EQ(!choice.warning.empty(), row.warning);
        EXPECT_EQ(choice.error, row.error);
    }
}

struct ProgramRun {
    int status = -1;
    QString err;
};

ProgramRun runProgram(const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ROVAN_BINARY), args);
    ProgramRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 128 + p.exitCode();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(WindowStart, WithoutDisplayOrRecordingTheReasonAndStatusTwo) {
    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        headless.remove(QString::fromLatin1(name));
    struct Row {
        QStringList args;
        QString said;
    };
    const Row rows[] = {
        {{}, QStringLiteral("rovan: kein Bildschirm (DISPLAY/WAYLAND_DISPLAY nicht gesetzt)\n")},
        {{QStringLiteral("--port"), QStringLiteral("/dev/ttyUSB0")},
         QStringLiteral("rovan: kein Bildschirm (DISPLAY/WAYLAND_DISPLAY nicht gesetzt)\n")},
        // The recording is read first: its reason is the one to fix.
        {{QStringLiteral("--replay"), QStringLiteral("/no/such/drive.nmea")},
         QStringLiteral("rovan: cannot read /no/such/drive.nmea: No such file or directory\n")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.join(QLatin1Char(' ')).toStdString());
        const ProgramRun r = runProgram(row.args, headless);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, row.said);
    }
    // A display that does not answer (no server on it) is said too, instead of Qt's abort.
    QProcessEnvironment unreachable = headless;
    unreachable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9876"));
    for (const QString& platform : {QString(), QStringLiteral("xcb")}) {
        SCOPED_TRACE(platform.toStdString());
        QProcessEnvironment env = unreachable;
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        const ProgramRun r = runProgram({}, env);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err,
                  QStringLiteral("rovan: kein Bildschirm (DISPLAY=:9876 nicht erreichbar)\n"));
    }
    // With a display (offscreen here) the missing recording is just as clear.
    QProcessEnvironment offscreen = headless;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ProgramRun r =
        runProgram({QStringLiteral("--replay"), QStringLiteral("/no/such.nmea")}, offscreen);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("/no/such.nmea"))) << r.err.toStdString();
}

// A data folder, settings file or recording folder named on the command line that cannot be
// used is said at once with status 2, by the window (which showed a box, or failed only at
// exit) and by the decoder (which ended with status 0) alike. Without a display here, so a
// window that got past the check would say "kein Bildschirm" instead.
TEST(ProgramStart, UnusableFilesAndFoldersOnTheCommandLineAreSaidAtOnce) {
    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        headless.remove(QString::fromLatin1(name));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("a-file"));
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QDir().mkpath(blocked));
        QFile recordings(QDir(blocked).filePath(QStringLiteral("fahrten")));
        ASSERT_TRUE(recordings.open(QIODevice::WriteOnly));
    }
    const QString drive = QStringLiteral(ROVAN_SOURCE_DIR "/data/demo-drive.nmea");
    const QString notAFolder = QStringLiteral("rovan: --data-dir %1: is not a folder\n").arg(file);
    // Nothing can be created in /proc, not even by root.
    const QString unwritable =
        QStringLiteral("rovan: --data-dir /proc: no file can be read or created in this folder\n");
    const QString configFolder =
        QStringLiteral("rovan: --config %1: is a folder, not a settings file\n").arg(dir.path());
    const QStringList replay = {
        QStringLiteral("--decode"), QStringLiteral("--replay"), drive,
        QStringLiteral("--speed"),  QStringLiteral("max"),      QStringLiteral("--record")};
    struct Row {
        QStringList args;
        QString said;
    };
    const Row rows[] = {
        {{QStringLiteral("--data-dir"), file}, notAFolder},
        {{QStringLiteral("--demo"), QStringLiteral("--data-dir"), file}, notAFolder},
        {{QStringLiteral("--data-dir"), QStringLiteral("/proc")}, unwritable},
        {{QStringLiteral("--config"), dir.path()}, configFolder},
        {{QStringLiteral("--decode"), drive, QStringLiteral("--data-dir"), file}, notAFolder},
        {{QStringLiteral("--decode"), drive, QStringLiteral("--data-dir"), QStringLiteral("/proc")},
         unwritable},
        {{QStringLiteral("--decode"), drive, QStringLiteral("--config"), dir.path()}, configFolder},
        {replay + QStringList{QStringLiteral("--data-dir"), QStringLiteral("/proc/nope")},
         QStringLiteral("rovan: --data-dir /proc/nope: the folder cannot be created\n")},
        {replay + QStringList{QStringLiteral("--data-dir"), blocked},
         QStringLiteral("rovan: cannot record into %1/fahrten: is not a folder\n").arg(blocked)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.join(QLatin1Char(' ')).toStdString());
        const ProgramRun r = runProgram(row.args, headless);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, row.said);
    }
}

} // namespace
} // namespace rovan
