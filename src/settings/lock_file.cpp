#include "settings/lock_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rovan {

namespace {

// Room for a holder that removes the file as this one opens it, again and again.
constexpr int kAttempts = 5;
constexpr unsigned long kPollMs = 20;

QByteArray ownerText() {
    const QString program =
        QCoreApplication::instance() != nullptr ? QCoreApplication::applicationName() : QString();
    return QByteArray::number(static_cast<qint64>(::getpid())) + '\n' + program.toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

LockFile::LockFile(QString path) : path_(std::move(path)) {}

LockFile::~LockFile() {
    unlock();
}

LockFile::Result LockFile::tryLock(int waitMs) {
    if (fd_ >= 0)
        return Result::Locked;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const Result result = tryOnce();
        if (result != Result::HeldByOther || deadline.hasExpired())
            return result;
        QThread::msleep(kPollMs);
    }
}

LockFile::Result LockFile::tryOnce() {
    const QByteArray name = QFile::encodeName(path_);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        struct stat seen {};
        if (::lstat(name.constData(), &seen) == 0 && !S_ISREG(seen.st_mode))
            return Result::NotARegularFile;
        // O_NONBLOCK: something put in its place since the look above is never waited for.
        const int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == ELOOP || errno == EISDIR || errno == ENXIO)
                return Result::NotARegularFile;
            error_ = QString::fromLocal8Bit(std::strerror(errno));
            return Result::Failed;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return Result::NotARegularFile;
        }
        // A file system without flock() (some network and FUSE ones) leaves only the file
        // itself as the lock; it is taken as it is rather than refusing every write.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            return Result::HeldByOther;
        }
        // The holder may have removed the file between the open and the lock: this lock
        // would then be on a file that nobody else finds. Once more with the one there now.
        struct stat now {};
        if (::stat(name.constData(), &now) != 0 || !sameFile(now, opened)) {
            ::close(fd);
            continue;
        }
        // Who holds it, for people; on a full disk the file stays empty and the lock holds.
        const QByteArray owner = ownerText();
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(fd, owner.constData(), owner.size(), 0);
        }
        fd_ = fd;
        return Result::Locked;
    }
    return Result::HeldByOther;
}

void LockFile::unlock() {
    if (fd_ < 0)
        return;
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
    fd_ = -1;
}

} // namespace rovan
