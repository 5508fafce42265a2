#pragma once

// A tmpfs of a few pages mounted on a temporary folder, so that a write can run out of space
// for real. Mounting needs root (CAP_SYS_ADMIN); where it cannot be mounted, mounted() is
// false and whyNot() says why, for GTEST_SKIP.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace rovan::test {

class SmallFileSystem {
public:
    static constexpr long kPage = 4096;

    explicit SmallFileSystem(long kibibytes = 256) {
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0755";
        if (!folder_.isValid()) {
            whyNot_ = QStringLiteral("no temporary folder");
        } else if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0,
                           options.constData()) != 0) {
            whyNot_ = QStringLiteral("cannot mount a %1 KiB tmpfs to fill up (%2); the full "
                                     "disk needs root or CAP_SYS_ADMIN")
                          .arg(kibibytes)
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            mounted_ = true;
        }
    }
    ~SmallFileSystem() {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const QString& whyNot() const { return whyNot_; }
    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return QDir(path()).filePath(name); }

    // Fills the file system with a filler file until no page is left, then gives back
    // `freeBytes` (rounded up to whole pages). False when the filler could not be made.
    bool fillLeaving(long freeBytes = 0) {
        const QByteArray name = QFile::encodeName(filePath(QStringLiteral(".filler")));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray page(kPage, 'f');
        for (;;) {
            const ssize_t n = ::write(fd, page.constData(), page.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
        }
        const bool full = errno == ENOSPC;
        const off_t size = ::lseek(fd, 0, SEEK_END);
        const long pages = (freeBytes + kPage - 1) / kPage;
        const bool shrunk =
            ::ftruncate(fd, std::max<off_t>(0, size / kPage * kPage - pages * kPage)) == 0;
        ::close(fd);
        return full && shrunk;
    }

    // Removes the filler: the space is free again.
    void freeUp() { QFile::remove(filePath(QStringLiteral(".filler"))); }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    QString whyNot_;
};

} // namespace rovan::test
