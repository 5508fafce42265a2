// The live decoder as a user runs it: the real program on a pseudo-terminal or a replay.
#include "child_process.h"
#include "link/pty_pair.h"
#include "small_file_system.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QString kBinary = QStringLiteral(ROVAN_BINARY);
const QString kDemoDrive = QStringLiteral(ROVAN_SOURCE_DIR "/data/demo-drive.nmea");

using rovan::test::stdoutLines;
using rovan::test::writeAllTo;

} // namespace

TEST(DecodeLive, ReplayAtMaximumSpeedDeliversEveryByte) {
    QProcess file;
    file.start(kBinary, {QStringLiteral("--decode"), kDemoDrive, QStringLiteral("--block-size"),
                         QStringLiteral("1")});
    ASSERT_TRUE(file.waitForFinished(60000));
    const QStringList fromFile = stdoutLines(file);
    ASSERT_FALSE(fromFile.isEmpty());

    QProcess live;
    live.start(kBinary, {QStringLiteral("--decode"), QStringLiteral("--replay"), kDemoDrive,
                         QStringLiteral("--speed"), QStringLiteral("max")});
    ASSERT_TRUE(live.waitForFinished(120000)) << "the replay did not end by itself";
    EXPECT_EQ(live.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(live.exitCode(), 0) << live.readAllStandardError().toStdString();
    const QStringList fromPort = stdoutLines(live);
    ASSERT_FALSE(fromPort.isEmpty());
    // Every redraw shows what the line-by-line run showed after that line, and the odometer,
    // which sums every RMC of the drive, ends the same: no byte was lost.
    EXPECT_EQ(fromPort.last(), fromFile.last());
    for (const QString& l : fromPort)
        EXPECT_TRUE(fromFile.contains(l)) << l.toStdString();
}

// Voluntary context switches of a process's main thread so far; -1 once it is gone.
long mainThreadWakeUps(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/task/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(24).trimmed().toLong();
    return -1;
}

// A paced replay wakes the main thread for the blocks it receives and for the end of the
// recording, not again and again to ask whether the replay has finished.
TEST(DecodeLive, PacedReplayWakesTheMainThreadOnlyForItsBlocks) {
    // The first ten seconds of the demo drive (each second begins with its RMC).
    QFile drive(kDemoDrive);
    ASSERT_TRUE(drive.open(QIODevice::ReadOnly));
    QByteArray tenSeconds;
    int seconds = 0;
    for (const QByteArray& line : drive.readAll().split('\n')) {
        if (line.startsWith("$GPRMC") && ++seconds > 10)
            break;
        tenSeconds += line + '\n';
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile recording(dir.filePath(QStringLiteral("ten-seconds.nmea")));
    ASSERT_TRUE(recording.open(QIODevice::WriteOnly));
    recording.write(tenSeconds);
    recording.close();

    QProcess live;
    live.start(kBinary, {QStringLiteral("--decode"), QStringLiteral("--replay"),
                         recording.fileName(), QStringLiteral("--speed"), QStringLiteral("2"),
                         QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data"))});
    ASSERT_TRUE(live.waitForStarted());
    long wakeUps = 0;
    while (!live.waitForFinished(20)) {
        const long now = mainThreadWakeUps(live.processId());
        if (now >= 0)
            wakeUps = now;
    }
    EXPECT_EQ(live.exitCode(), 0) << live.readAllStandardError().toStdString();
    EXPECT_EQ(stdoutLines(live).size(), 10) << "one redraw for each second's block";
    // Ten blocks and the start; asking every 50 ms made it about a hundred.
    EXPECT_LT(wakeUps, 30);
}

TEST(DecodeLive, PortDecodesUntilTerminatedAndSurvivesTheLineGoingAway) {
    rovan::PtyPair pty;
    ASSERT_TRUE(pty.open().ok());
    QProcess live;
    live.start(kBinary, {QStringLiteral("--decode"), QStringLiteral("--port"),
                         QString::fromStdString(pty.slavePath())});
    ASSERT_TRUE(live.waitForStarted());

    const QByteArray fix = "$GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,*4A\r\n"
                           "$GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*19\r\n";
    // Keep sending until the program has opened the port and decoded a fix.
    QStringList lines;
    QDeadlineTimer deadline(30000);
    while (lines.isEmpty() && !deadline.hasExpired()) {
        writeAllTo(pty.master(), fix);
        live.waitForReadyRead(1000);
        lines << stdoutLines(live);
    }
    ASSERT_FALSE(lines.isEmpty()) << live.readAllStandardError().toStdString();
    EXPECT_TRUE(lines.last().contains(QStringLiteral("\"key\":\"475025-110917\"")));

    // The receiver is unplugged: the program keeps running and does not spin.
    pty.closeMaster();
    QThread::msleep(1500);
    EXPECT_EQ(live.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(live.processId()), SIGTERM);
    ASSERT_TRUE(live.waitForFinished(30000));
    EXPECT_EQ(live.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(live.exitCode(), 0);
}

TEST(DecodeLive, PortThatCannotBeOpenedEndsAtOnceWithTheReason) {
    struct Row {
        QString device;
        QString reason;
    };
    const Row rows[] = {
        {QStringLiteral("/dev/rovan-no-such-receiver"), QStringLiteral("No such file")},
        {QStringLiteral("/dev/null"), QStringLiteral("Inappropriate ioctl")},
    };
    for (const Row& row : rows) {
        QProcess p;
        p.start(kBinary, {QStringLiteral("--decode"), QStringLiteral("--port"), row.device});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.contains(row.device)) << err.toStdString();
        EXPECT_TRUE(err.contains(row.reason)) << err.toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    }
}

// A drive recorded with --record is the received bytes unchanged: replayed, it decodes to
// the same redraws as the drive it recorded.
TEST(DecodeLive, RecordedDriveReplaysToTheSameFixes) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    auto decodeReplay = [&](const QString& recording, QStringList extra) {
        QProcess p;
        p.start(kBinary, QStringList{QStringLiteral("--decode"), QStringLiteral("--replay"),
                                     recording, QStringLiteral("--speed"), QStringLiteral("max")} +
                             extra);
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return stdoutLines(p);
    };
    const QStringList demoRun = decodeReplay(
        kDemoDrive, {QStringLiteral("--record"), QStringLiteral("--data-dir"), data.path()});
    const QStringList files =
        QDir(data.filePath(QStringLiteral("fahrten"))).entryList({QStringLiteral("*.nmea")});
    ASSERT_EQ(files.size(), 1);
    const QString recorded = data.filePath(QStringLiteral("fahrten/") + files.first());
    QFile recordedFile(recorded);
    QFile demoFile(kDemoDrive);
    ASSERT_TRUE(recordedFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(demoFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(recordedFile.readAll() == demoFile.readAll()) << "every byte, unchanged";

    const QStringList replayed = decodeReplay(recorded, {});
    ASSERT_FALSE(replayed.isEmpty());
    EXPECT_EQ(replayed.last(), demoRun.last());
}

// A recording that the disk cannot hold: the decoder says so once (not per block), goes on
// decoding and ends with status 1 instead of 0.
TEST(DecodeLive, RecordingOnAFullDiskIsSaidOnceAndEndsWithStatusOne) {
    rovan::test::SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    ASSERT_TRUE(QDir().mkpath(disk.filePath(QStringLiteral("fahrten"))));
    ASSERT_TRUE(disk.fillLeaving(0));
    QProcess p;
    p.start(kBinary, {QStringLiteral("--decode"), QStringLiteral("--replay"), kDemoDrive,
                      QStringLiteral("--speed"), QStringLiteral("max"), QStringLiteral("--record"),
                      QStringLiteral("--data-dir"), disk.path(), QStringLiteral("-q")});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(err.count(QStringLiteral("der Datenträger ist voll")), 1) << err.toStdString();
    EXPECT_TRUE(err.startsWith(QStringLiteral("rovan: Die Aufzeichnung "))) << err.toStdString();
    EXPECT_FALSE(stdoutLines(p).isEmpty()) << "decoding went on";
}
