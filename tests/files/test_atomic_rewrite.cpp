#include "files/list_text.h"
#include "qt_printers.h"
#include "rewriter_lines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kLines = 5000;
constexpr int kRounds = 25;

// Starts the rewriter on `file`, waits until it has written its first version, and
// returns its process id; -1 on failure.
pid_t startRewriter(const QByteArray& file) {
    int out[2];
    if (pipe(out) != 0)
        return -1;
    const QByteArray lines = QByteArray::number(kLines);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(ROVAN_LIST_REWRITER, ROVAN_LIST_REWRITER, file.constData(), lines.constData(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char ready[6] = {};
    const ssize_t n = read(out[0], ready, sizeof ready);
    close(out[0]);
    if (pid < 0 || n != sizeof ready) {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        return -1;
    }
    return pid;
}

// The version whose complete text the file holds, or -1.
int completeVersion(const QByteArray& bytes) {
    const int version = bytes.left(bytes.indexOf('-')).toInt();
    if (version <= 0)
        return -1;
    return bytes == rovan::listText(rewriterLines(version, kLines)) ? version : -1;
}

} // namespace

// A writer killed at any moment leaves the previous or the new list, never a part of one.
TEST(AtomicRewrite, KilledWriterLeavesOneCompleteVersion) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orte.rvn"));
    std::mt19937 random(20240611);
    std::uniform_int_distribution<long> delayUs(0, 30000);
    int highest = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const pid_t pid = startRewriter(QFile::encodeName(path));
        ASSERT_GT(pid, 0);
        const timespec pause{0, delayUs(random) * 1000};
        nanosleep(&pause, nullptr);
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the rewriter stopped by itself";

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const int version = completeVersion(file.readAll());
        ASSERT_GT(version, 0) << "partial or mixed file";
        highest = std::max(highest, version);
    }
    RecordProperty("highest_version", highest);
}
