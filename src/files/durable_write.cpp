#include "files/durable_write.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rovan {

namespace {

// How often a name for the new file is drawn before giving up (each clash is a file left
// by a crash or another writer at the same moment).
constexpr int kNameAttempts = 100;

// 0 when the file behind `fd` holds exactly `bytes`, else the errno of the read that
// failed, or EIO when it holds something else.
int readBack(int fd, QByteArrayView bytes) {
    std::array<char, 65536> buffer;
    qsizetype done = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return done == bytes.size() ? 0 : EIO;
        if (n > bytes.size() - done ||
            std::memcmp(buffer.data(), bytes.data() + done, static_cast<std::size_t>(n)) != 0)
            return EIO;
        done += n;
    }
}

} // namespace

int syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return result;
}

QString writeFailureReason(int errnoValue) {
    switch (errnoValue) {
    case ENOSPC:
        return QStringLiteral("der Datenträger ist voll");
    case EDQUOT:
        return QStringLiteral("das Speicherkontingent auf dem Datenträger ist erschöpft");
    default:
        return qt_error_string(errnoValue);
    }
}

int writeAll(int fd, QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.data() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return n < 0 ? errno : EIO; // no progress and no reason: count it as an I/O error
    }
    return 0;
}

IoResult replaceFileDurably(const QString& path, QByteArrayView bytes) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    const QString targetPath = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    const QByteArray target = QFile::encodeName(targetPath);
    const auto failure = [](int errnoValue) {
        return IoResult::failure(writeFailureReason(errnoValue));
    };

    struct stat old {};
    const bool existed = ::stat(target.constData(), &old) == 0;
    // A file the user made read-only stays as it is.
    if (existed && ::access(target.constData(), W_OK) != 0)
        return failure(errno);
    QByteArray next;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kNameAttempts; ++attempt) {
        next = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        // 0666 less the umask, as for any new file; an old file's permissions follow below.
        fd = ::open(next.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failure(errno);
    }
    if (fd < 0)
        return failure(EEXIST);

    // The old file's permissions where the file system keeps any (a FAT stick does not:
    // that is no reason to keep the old content).
    if (existed)
        (void)::fchmod(fd, old.st_mode & 07777);
    int error = writeAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != ENOSYS)
        error = errno; // EINVAL, ENOSYS: a file system that cannot sync has nothing to do
    if (error == 0)
        error = readBack(fd, bytes);
    // Some file systems (NFS) report a failed write only here.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(next.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(next.constData());
        return failure(error);
    }
    if (const int synced = syncFolder(QFileInfo(targetPath).absolutePath()); synced != 0)
        return failure(synced);
    return IoResult::success();
}

} // namespace rovan
