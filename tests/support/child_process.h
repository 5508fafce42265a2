#pragma once

// Chores of tests that run a real program or server as a child process.
#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <cerrno>
#include <unistd.h>

namespace rovan::test {

// Asks the child to end, kills it when it does not within 5 s.
inline void stopChild(QProcess& child) {
    if (child.state() == QProcess::NotRunning)
        return;
    child.terminate();
    if (!child.waitForFinished(5000))
        child.kill();
    child.waitForFinished(5000);
}

// The non-empty lines the child has written to standard output since the last call.
inline QStringList stdoutLines(QProcess& child) {
    QStringList lines;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            lines << QString::fromUtf8(line);
    return lines;
}

// Writes all of `bytes` to `fd` (a pseudo-terminal's far end, say), waiting while it is full.
inline bool writeAllTo(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (n > 0)
            done += n;
        else if (n < 0 && (errno == EAGAIN || errno == EINTR))
            QThread::msleep(5);
        else
            return false;
    }
    return true;
}

} // namespace rovan::test
