// The receiver through a real gpsd: gpsd owns a pseudo-terminal fed with a recording,
// `rovan --decode --gpsd` asks it for the raw NMEA, and what it decodes matches the file
// decoder on the same recording.
#include "child_process.h"
#include "link/pty_pair.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QString kBinary = QStringLiteral(ROVAN_BINARY);
const QString kDemoDrive = QStringLiteral(ROVAN_SOURCE_DIR "/data/demo-drive.nmea");

// The recording cut into seconds: each second starts with its GGA sentence.
QList<QByteArray> secondsOf(const QByteArray& recording) {
    QList<QByteArray> seconds;
    for (const QByteArray& line : recording.split('\n')) {
        if (line.isEmpty())
            continue;
        if (line.startsWith("$GPGGA") || seconds.isEmpty())
            seconds.append(QByteArray());
        seconds.last() += line + '\n';
    }
    return seconds;
}

// What a redraw shows, without the input line number and the odometer (gpsd starts passing
// sentences on only once it has recognised the receiver, so the runs begin differently).
QString shown(const QString& jsonLine) {
    QJsonObject fix = QJsonDocument::fromJson(jsonLine.toUtf8()).object();
    fix.remove(QStringLiteral("line"));
    fix.remove(QStringLiteral("trip"));
    fix.remove(QStringLiteral("total"));
    return QString::fromUtf8(QJsonDocument(fix).toJson(QJsonDocument::Compact));
}

using rovan::test::stdoutLines;
using rovan::test::writeAllTo;

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class GpsdDaemon {
public:
    ~GpsdDaemon() { rovan::test::stopChild(process); }
    // gpsd in the foreground on `device`, listening on `port` of this machine only.
    bool start(const QString& program, const std::string& device, quint16 port) {
        process.start(program, {QStringLiteral("-N"), QStringLiteral("-n"), QStringLiteral("-S"),
                                QString::number(port), QString::fromStdString(device)});
        if (!process.waitForStarted())
            return false;
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), port);
            if (probe.waitForConnected(500))
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    QProcess process;
};

TEST(DecodeThroughGpsd, FixesMatchTheFileDecoder) {
    const QString gpsd = QStandardPaths::findExecutable(
        QStringLiteral("gpsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    if (gpsd.isEmpty())
        GTEST_SKIP() << "gpsd is not installed (scripts/install-deps.sh installs it)";

    // Four minutes into the demo drive: a minute of driving.
    QFile demo(kDemoDrive);
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QList<QByteArray> seconds = secondsOf(demo.readAll()).mid(240, 60);
    ASSERT_EQ(seconds.size(), 60);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fragment = dir.filePath(QStringLiteral("drive.nmea"));
    {
        QFile out(fragment);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (const QByteArray& second : seconds)
            out.write(second);
    }
    QProcess file;
    file.start(kBinary, {QStringLiteral("--decode"), fragment, QStringLiteral("--block-size"),
                         QStringLiteral("1")});
    ASSERT_TRUE(file.waitForFinished(60000));
    QSet<QString> fromFile;
    const QStringList fileLines = stdoutLines(file);
    ASSERT_FALSE(fileLines.isEmpty());
    for (const QString& l : fileLines)
        fromFile.insert(shown(l));
    const QString lastUtc =
        QJsonDocument::fromJson(fileLines.last().toUtf8()).object().value("utc").toString();

    rovan::PtyPair pty;
    ASSERT_TRUE(pty.open().ok());
    const quint16 port = freePort();
    GpsdDaemon daemon;
    ASSERT_TRUE(daemon.start(gpsd, pty.slavePath(), port))
        << daemon.process.readAllStandardError().toStdString();

    QProcess live;
    live.start(kBinary, {QStringLiteral("--decode"), QStringLiteral("--gpsd"),
                         QStringLiteral("127.0.0.1:%1").arg(port)});
    ASSERT_TRUE(live.waitForStarted());

    // gpsd passes sentences on once it has recognised the receiver and the program watches:
    // the first seconds go round until the first fix comes out.
    QStringList warmUp;
    const QDeadlineTimer deadline(30000);
    for (int i = 0; warmUp.isEmpty() && !deadline.hasExpired(); ++i) {
        ASSERT_TRUE(writeAllTo(pty.master(), seconds[i % 3]));
        live.waitForReadyRead(200);
        warmUp << stdoutLines(live);
    }
    ASSERT_FALSE(warmUp.isEmpty()) << live.readAllStandardError().toStdString();

    // The whole minute, ten times as fast as the receiver.
    for (const QByteArray& second : seconds) {
        ASSERT_TRUE(writeAllTo(pty.master(), second));
        QThread::msleep(100);
    }
    QStringList lines;
    const QDeadlineTimer end(20000);
    while (!end.hasExpired() &&
           (lines.isEmpty() ||
            !lines.last().contains(QStringLiteral("\"utc\":\"%1\"").arg(lastUtc)))) {
        live.waitForReadyRead(200);
        lines << stdoutLines(live);
    }
    ::kill(static_cast<pid_t>(live.processId()), SIGTERM);
    ASSERT_TRUE(live.waitForFinished(30000));
    EXPECT_EQ(live.exitCode(), 0);
    lines << stdoutLines(live);

    ASSERT_GT(lines.size(), 30) << "a redraw for most seconds";
    EXPECT_TRUE(lines.last().contains(QStringLiteral("\"utc\":\"%1\"").arg(lastUtc)))
        << "the last second arrived: " << lines.last().toStdString();
    // The first redraw joins the warm-up's last second with the minute's first.
    for (const QString& l : lines.mid(1))
        EXPECT_TRUE(fromFile.contains(shown(l))) << l.toStdString();
}

} // namespace
