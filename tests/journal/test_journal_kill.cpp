// A journal kept by a real process that is killed (SIGKILL) in the middle of a drive: the
// file parses, the open drive is there with at most a minute missing, and the next start
// keeps it as it was and adds its own drives behind it.
#include "journal/journal_file.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>

namespace rovan {
namespace {

QByteArray fixtureLines(int from, int to) {
    QFile f(QStringLiteral(ROVAN_TEST_DATA "/trip/fifty-then-standing.nmea"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QByteArray out;
    for (int i = from; i < to && i < lines.size(); ++i)
        out += lines[i] + '\n';
    return out;
}

QList<JournalEntry> entriesOf(const QString& path, qsizetype* unreadable = nullptr) {
    JournalFile file(path);
    EXPECT_TRUE(file.load().ok);
    if (unreadable)
        *unreadable = file.unreadableLines();
    return file.entries();
}

TEST(JournalKill, OpenDriveSurvivesAKillWithAtMostAMinuteMissing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fahrtenbuch.csv"));
    QProcess feeder;
    feeder.start(QStringLiteral(ROVAN_JOURNAL_FEEDER), {path});
    ASSERT_TRUE(feeder.waitForStarted());
    // 200 s of the drive (GGA and RMC a second), from 08:00:00 UTC.
    feeder.write(fixtureLines(0, 402));
    ASSERT_TRUE(feeder.waitForBytesWritten(5000));
    const QDateTime lastFed(QDate(2025, 6, 14), QTime(8, 3, 20), Qt::UTC);
    // The feeder writes the drive a minute after each write; wait until it wrote the one at
    // 08:03:00 or later, then kill it while the drive is open.
    bool written = false;
    for (int i = 0; i < 500 && !written; ++i) {
        const QList<JournalEntry> seen = entriesOf(path);
        written = !seen.isEmpty() && seen.back().end.secsTo(lastFed) <= 20;
        if (!written)
            QThread::msleep(20);
    }
    ASSERT_TRUE(written) << "the open drive was not written";
    ::kill(static_cast<pid_t>(feeder.processId()), SIGKILL);
    ASSERT_TRUE(feeder.waitForFinished(5000));
    EXPECT_EQ(feeder.exitStatus(), QProcess::CrashExit);

    qsizetype unreadable = -1;
    const QList<JournalEntry> afterKill = entriesOf(path, &unreadable);
    EXPECT_EQ(unreadable, 0);
    ASSERT_EQ(afterKill.size(), 1);
    EXPECT_EQ(afterKill[0].start, QDateTime(QDate(2025, 6, 14), QTime(8, 0, 0), Qt::UTC));
    EXPECT_LE(afterKill[0].end.secsTo(lastFed), 60) << "at most a minute missing";
    const QByteArray killedLine = [&] {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().split('\n').at(1);
    }();

    // The next start: the drive left open stays as it was; the rest of the recording is a
    // drive of its own behind it.
    QProcess again;
    again.start(QStringLiteral(ROVAN_JOURNAL_FEEDER), {path});
    ASSERT_TRUE(again.waitForStarted());
    again.write(fixtureLines(402, 100000));
    again.closeWriteChannel();
    ASSERT_TRUE(again.waitForFinished(30000));
    EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
    const QList<JournalEntry> later = entriesOf(path, &unreadable);
    ASSERT_EQ(later.size(), 2);
    EXPECT_EQ(later[0], afterKill[0]);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().split('\n').at(1), killedLine) << "kept byte for byte";
    EXPECT_EQ(later[1].end, QDateTime(QDate(2025, 6, 14), QTime(8, 10, 30), Qt::UTC));
}

} // namespace
} // namespace rovan
