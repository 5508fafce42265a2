// The real program on a replay, ended the ways a car ends it: a signal (also when the
// settings cannot be written), a second copy started beside it, and SIGKILL at random
// moments while it drives (power cut, display server gone). Runs on Qt's offscreen
// platform.
#include "journal/journal_file.h"
#include "settings/settings_store.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace rovan {
namespace {

constexpr int kLimitMs = 30000;
// The values of the settings file: the window's twelve, the receiver's baud rate, the
// recording switch, night mode and palette, mirror, speedometer match and the four trip
// statistics.
constexpr qsizetype kStoredValues = 22;
const QString kSteadyDrive = QStringLiteral(ROVAN_TEST_DATA "/app/steady-100kmh.nmea");
const QString kDemoDrive = QStringLiteral(ROVAN_SOURCE_DIR "/data/demo-drive.nmea");

class ProgramLife : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void TearDown() override {
        for (QProcess* p : {&rovan, &second}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(kLimitMs);
            }
        }
    }

    QStringList arguments(const QString& recording, const QString& speed) const {
        return {QStringLiteral("--replay"), recording, QStringLiteral("--speed"),    speed,
                QStringLiteral("--config"), config,    QStringLiteral("--data-dir"), data};
    }

    // Starts `p` and waits until its window is on screen; false when it is not. `program`
    // and `programArgs` go before the program's own arguments (a shell that runs it).
    bool start(QProcess& p, const QStringList& args, const QString& saveIntervalMs = {},
               const QString& program = QStringLiteral(ROVAN_BINARY),
               const QStringList& programArgs = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ROVAN_TRACE_STARTUP"), QStringLiteral("1"));
        if (!saveIntervalMs.isEmpty())
            env.insert(QStringLiteral("ROVAN_SAVE_INTERVAL_MS"), saveIntervalMs);
        p.setProcessEnvironment(env);
        p.start(program, programArgs + args);
        if (!p.waitForStarted(kLimitMs))
            return false;
        errors.clear();
        const QDeadlineTimer deadline(kLimitMs);
        while (!errors.contains("window shown") && !deadline.hasExpired() &&
               p.state() == QProcess::Running) {
            p.waitForReadyRead(20);
            errors += p.readAllStandardError();
        }
        return errors.contains("window shown");
    }

    // Sends `signal` and waits for the end; false when the program is still running.
    bool endWith(QProcess& p, int signal) {
        if (::kill(static_cast<pid_t>(p.processId()), signal) != 0)
            return false;
        const bool ended = p.waitForFinished(kLimitMs);
        errors += p.readAllStandardError();
        return ended;
    }

    QTemporaryDir dir;
    QString config = dir.filePath(QStringLiteral("rovan.ini"));
    QString data = dir.filePath(QStringLiteral("data"));
    QProcess rovan;
    QProcess second;
    QByteArray errors;
};

// A session that hangs up ends the program as SIGTERM does: settings written, status 0.
TEST_F(ProgramLife, HangUpEndsTheProgramWithTheSettingsWritten) {
    ASSERT_TRUE(start(rovan, arguments(kSteadyDrive, QStringLiteral("20")))) << errors.data();
    QThread::msleep(500);
    ASSERT_TRUE(endWith(rovan, SIGHUP)) << "still running";
    EXPECT_EQ(rovan.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(rovan.exitCode(), 0) << errors.data();
    EXPECT_GT(SettingsStore(config).load().storedTotalKm, 0.0);
}

// Nobody answers an error box when the car PC shuts down: a signal ends the program even
// when the settings cannot be written, with the reason on standard error and status 1. The
// faults arise while the program runs (a --config that is a folder at the start is said
// at once with status 2: test_window_start.cpp).
TEST_F(ProgramLife, ASignalEndsTheProgramWhenTheSettingsCannotBeWritten) {
    struct Fault {
        const char* what;
        QString folder; // made where the program would write, once it runs
    };
    const Fault faults[] = {
        {"the settings file is a folder", config},
        {"a folder holds the place of QSettings' lock", config + QStringLiteral(".lock")},
    };
    for (const Fault& fault : faults) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(fault.what) + ", signal " + std::to_string(signal));
            ASSERT_TRUE(start(rovan, arguments(kSteadyDrive, QStringLiteral("20"))))
                << errors.data();
            ASSERT_TRUE(QDir().mkpath(fault.folder));
            ASSERT_TRUE(endWith(rovan, signal)) << "still running";
            EXPECT_EQ(rovan.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(rovan.exitCode(), 1);
            EXPECT_TRUE(errors.contains("gespeichert werden")) << errors.data();
            ASSERT_TRUE(QDir(fault.folder).removeRecursively());
        }
    }
}

// Two copies with one settings file would overwrite each other's total. The second one
// says so and ends; the first goes on.
TEST_F(ProgramLife, ASecondCopyWithTheSameSettingsFileEnds) {
    ASSERT_TRUE(start(rovan, arguments(kSteadyDrive, QStringLiteral("20")))) << errors.data();
    second.start(QStringLiteral(ROVAN_BINARY), arguments(kSteadyDrive, QStringLiteral("20")));
    ASSERT_TRUE(second.waitForFinished(kLimitMs)) << "the second copy still runs";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    const QByteArray said = second.readAllStandardError();
    EXPECT_TRUE(said.contains(QStringLiteral("ROVAN läuft bereits.\n").toUtf8())) << said.data();
    EXPECT_EQ(rovan.state(), QProcess::Running);

    // Another settings file is another instrument.
    QStringList other = arguments(kSteadyDrive, QStringLiteral("20"));
    other[5] = dir.filePath(QStringLiteral("other.ini"));
    ASSERT_TRUE(start(second, other)) << errors.data();
    ASSERT_TRUE(endWith(second, SIGTERM));
    EXPECT_EQ(second.exitCode(), 0);

    ASSERT_TRUE(endWith(rovan, SIGTERM));
    EXPECT_EQ(rovan.exitCode(), 0);
}

// A lock that no running ROVAN holds is left over and taken over, whatever it says; the
// last one holds the process id the program gets (a car PC that boots the same way each
// time starts ROVAN under the same number), written by the shell the program replaces.
TEST_F(ProgramLife, ALeftOverLockDoesNotStopTheStart) {
    const QString lock = config + QStringLiteral(".running");
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished(kLimitMs));
    struct Row {
        const char* what;
        QByteArray contents;
    };
    const Row rows[] = {
        {"empty", {}},
        {"garbage", QByteArray("\x89PNG\r\n\x1a\n\0\0\xff", 11)},
        {"a ROVAN that has ended", QByteArray::number(ended.processId()) + "\nrovan\n" + host + "\n"},
        {"a running program that is not ROVAN",
         QByteArray::number(QCoreApplication::applicationPid()) + "\nrovan\n" + host + "\n"},
    };
    const auto check = [&](const char* what, const auto& run) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(run()) << errors.data();
        EXPECT_FALSE(errors.contains("bereits")) << errors.data();
        ASSERT_TRUE(endWith(rovan, SIGTERM)) << "still running";
        EXPECT_EQ(rovan.exitCode(), 0) << errors.data();
        EXPECT_FALSE(QFile::exists(lock)) << "let go at the end";
    };
    for (const Row& row : rows) {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(row.contents);
        f.close();
        check(row.what, [&] { return start(rovan, arguments(kSteadyDrive, QStringLiteral("20"))); });
    }
    const QString writeOwnPid =
        QStringLiteral("printf '%s\\nrovan\\n%s\\n' $$ \"$1\" > \"$2\"; shift 2; exec \"$0\" \"$@\"");
    check("this ROVAN's own process id", [&] {
        return start(rovan, arguments(kSteadyDrive, QStringLiteral("20")), {},
                     QStringLiteral("sh"),
                     {QStringLiteral("-c"), writeOwnPid, QStringLiteral(ROVAN_BINARY),
                      QString::fromUtf8(host), lock});
    });
}

// A FIFO under a lock's name blocked the start or every write for ever, and with it the
// signals that end the program. The lock of the running program is then done without
// (said); a settings write fails at once, with the reason, and the FIFO is left alone.
TEST_F(ProgramLife, AFifoUnderALockNameNeitherBlocksNorIsRemoved) {
    struct Row {
        const char* suffix;
        int status; // at SIGTERM
        const char* said;
    };
    const Row rows[] = {
        {".running", 0, "rovan.ini.running ist keine gewöhnliche Datei"},
        {".lock", 1, "rovan.ini.lock ist keine gewöhnliche Datei"},
        {".new.lock", 1, "rovan.ini.new.lock ist keine gewöhnliche Datei"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.suffix);
        const QByteArray fifo = QFile::encodeName(config + QLatin1String(row.suffix));
        ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
        ASSERT_TRUE(start(rovan, arguments(kSteadyDrive, QStringLiteral("20")), QStringLiteral("50")))
            << errors.data();
        QThread::msleep(300); // writes while driving
        ASSERT_TRUE(endWith(rovan, SIGTERM)) << "still running";
        EXPECT_EQ(rovan.exitCode(), row.status) << errors.data();
        EXPECT_TRUE(errors.contains(row.said)) << errors.data();
        struct stat kept {};
        EXPECT_TRUE(::lstat(fifo.constData(), &kept) == 0 && S_ISFIFO(kept.st_mode));
        ASSERT_EQ(::unlink(fifo.constData()), 0);
    }
}

// --config through a symbolic link (to the file, or to its folder) is the same settings
// file: a second copy on it ends.
TEST_F(ProgramLife, ASecondCopyThroughALinkEnds) {
    ASSERT_TRUE(SettingsStore(config).save(defaultSettings()).ok);
    const QString linkedFile = dir.filePath(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(config, linkedFile));
    const QString linkedFolder = dir.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(dir.path(), linkedFolder));
    ASSERT_TRUE(start(rovan, arguments(kSteadyDrive, QStringLiteral("20")))) << errors.data();
    for (const QString& through :
         {linkedFile, linkedFolder + QStringLiteral("/rovan.ini"), linkedFolder + QStringLiteral("/link.ini")}) {
        SCOPED_TRACE(through.toStdString());
        QStringList args = arguments(kSteadyDrive, QStringLiteral("20"));
        args[5] = through;
        second.start(QStringLiteral(ROVAN_BINARY), args);
        ASSERT_TRUE(second.waitForFinished(kLimitMs)) << "the second copy still runs";
        EXPECT_EQ(second.exitCode(), 1);
        const QByteArray said = second.readAllStandardError();
        EXPECT_TRUE(said.contains(QStringLiteral("rovan: ROVAN läuft bereits.\n").toUtf8()))
            << said.data();
    }
    EXPECT_EQ(rovan.state(), QProcess::Running);
    ASSERT_TRUE(endWith(rovan, SIGTERM));
    EXPECT_EQ(rovan.exitCode(), 0);
}

// A write that fails again and again while driving (every 50 ms here) is said once, not at
// every write; the close says it once more.
TEST_F(ProgramLife, AWriteFailureIsSaidOncePerKind) {
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral(".lock")));
    ASSERT_TRUE(start(rovan, arguments(kSteadyDrive, QStringLiteral("20")), QStringLiteral("50")))
        << errors.data();
    QThread::msleep(1000); // many writes while driving
    ASSERT_TRUE(endWith(rovan, SIGTERM)) << "still running";
    EXPECT_EQ(rovan.exitCode(), 1);
    EXPECT_EQ(errors.count("gespeichert werden"), 2) << errors.data();
}

// Power cut, kill -9, display server gone: whenever the program dies, the settings file is
// whole and its total never goes backwards; while driving it is written again and again
// (here every 50 ms instead of every minute, so that a short run sees many writes), and
// each start takes over the lock the killed program left behind.
TEST_F(ProgramLife, KilledAtRandomMomentsTheStoredTotalIsWholeAndNeverGoesBack) {
    Settings first = defaultSettings();
    first.storedTotalKm = 1000.0;
    ASSERT_TRUE(SettingsStore(config).save(first).ok);

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> moment(0, 1000);
    double stored = first.storedTotalKm;
    constexpr int kTries = 12;
    for (int i = 0; i < kTries; ++i) {
        const int ms = moment(random);
        SCOPED_TRACE("try " + std::to_string(i) + ", killed " + std::to_string(ms) +
                     " ms after the window came up");
        ASSERT_TRUE(
            start(rovan, arguments(kDemoDrive, QStringLiteral("300")), QStringLiteral("50")))
            << errors.data();
        QThread::msleep(static_cast<unsigned long>(ms));
        ASSERT_TRUE(endWith(rovan, SIGKILL));
        for (const QByteArray& line : errors.split('\n')) {
            if (line.contains("Einstellungen"))
                ADD_FAILURE() << line.data(); // a settings write failed
        }

        // Every value is there, the total as its 8 bytes.
        QSettings raw(config, QSettings::IniFormat);
        ASSERT_EQ(raw.status(), QSettings::NoError);
        raw.beginGroup(QStringLiteral("1.0"));
        EXPECT_EQ(raw.childKeys().size(), kStoredValues)
            << raw.childKeys().join(u' ').toStdString();
        EXPECT_EQ(raw.value(QStringLiteral("KmGes")).toByteArray().size(), 8);
        const double total = SettingsStore(config).load().storedTotalKm;
        EXPECT_GE(total, stored);
        std::printf("try %d: killed after %d ms, stored total %.3f km\n", i, ms, total);
        stored = total;
    }
    EXPECT_GT(stored, first.storedTotalKm) << "the drive reached the file";
}

// kill -9 in the middle of a drive: the journal parses, and the drive left open is in it,
// at most a minute (its write interval) short of what the program had received, as
// `rovan --journal` finds it in the recording the program made of the same bytes.
TEST_F(ProgramLife, KilledInTheMiddleOfADriveTheJournalHoldsTheOpenDrive) {
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> moment(3000, 9000);
    const int ms = moment(random);
    SCOPED_TRACE("killed " + std::to_string(ms) + " ms after the window came up");
    // 60 times as fast: the demo's drive of a quarter of an hour passes in 15 s.
    ASSERT_TRUE(start(rovan, arguments(kDemoDrive, QStringLiteral("60")) +
                                 QStringList{QStringLiteral("--record")}))
        << errors.data();
    QThread::msleep(static_cast<unsigned long>(ms));
    ASSERT_TRUE(endWith(rovan, SIGKILL));

    JournalFile journal(QDir(data).filePath(QStringLiteral("fahrtenbuch.csv")));
    ASSERT_TRUE(journal.load().ok);
    EXPECT_EQ(journal.unreadableLines(), 0);
    const QList<JournalEntry> written = journal.entries();
    ASSERT_EQ(written.size(), 1) << "the open drive";

    const QStringList recordings =
        QDir(QDir(data).filePath(QStringLiteral("fahrten"))).entryList({QStringLiteral("*.nmea")});
    ASSERT_EQ(recordings.size(), 1);
    QProcess command;
    command.start(QStringLiteral(ROVAN_BINARY),
                  {QStringLiteral("--journal"),
                   QDir(data).filePath(QStringLiteral("fahrten/") + recordings[0])});
    ASSERT_TRUE(command.waitForFinished(kLimitMs));
    std::optional<JournalEntry> received;
    for (const QByteArray& line : command.readAllStandardOutput().split('\n'))
        if (auto entry = readJournalLine(line.trimmed()))
            received = entry;
    ASSERT_TRUE(received.has_value()) << "the drive as far as it was received";
    EXPECT_EQ(written[0].start, received->start);
    const qint64 missing = written[0].end.secsTo(received->end);
    EXPECT_GE(missing, 0);
    // The minute between two writes, and the second a received block may hold.
    EXPECT_LE(missing, 61) << "written up to " << written[0].end.toString().toStdString()
                           << ", received up to " << received->end.toString().toStdString();
    std::printf("killed after %d ms: the journal's drive is %lld s short\n", ms,
                static_cast<long long>(missing));
}

} // namespace
} // namespace rovan
