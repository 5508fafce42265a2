// Writes of the settings file that run out of room part-way: on a small file system of
// its own that fills up (a tmpfs with a size limit, as a car PC's disk filled by the drive
// recordings), and under a file size limit (ulimit -f), which stops the write after its
// first bytes. The old file must stay as it was, and the next write, with room again,
// must work.
#include "settings/settings_store.h"
#include "qt_printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

using rovan::defaultSettings;
using rovan::IoResult;
using rovan::Settings;
using rovan::SettingsStore;

namespace {

constexpr qint64 kPage = 4096;

QByteArray fileBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// What load() gives for the file `name` holds now. Read from a copy under a new name: Qt
// keeps, in this process, what it last read under a file name and reads it again only when
// its size or time changed, and two writes in one millisecond can leave both alike.
Settings loadedFrom(const QString& name) {
    QTemporaryDir copy;
    const QString fresh = copy.filePath(QStringLiteral("rovan.ini"));
    return QFile::copy(name, fresh) ? SettingsStore(fresh).load() : Settings{};
}

Settings withTotal(double km) {
    Settings s = defaultSettings();
    s.storedTotalKm = km;
    s.comPort = QStringLiteral("/dev/ttyUSB0");
    s.lastMediaFile = QStringLiteral("/media/usb/Hörbücher/") + QString(300, QLatin1Char('x'));
    return s;
}

// A tmpfs of `kib` KiB mounted on a fresh folder, unmounted at the end.
class SmallFileSystem {
public:
    explicit SmallFileSystem(int kib) {
        const QByteArray options = "size=" + QByteArray::number(kib) + "k";
        if (::mount("rovan-test", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                    options.constData()) == 0)
            mounted_ = true;
        else
            error_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallFileSystem() {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const QString& error() const { return error_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    qint64 freeBytes() const {
        struct statvfs fs {};
        ::statvfs(QFile::encodeName(dir_.path()).constData(), &fs);
        return static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_frsize);
    }

    // Fills the file system with one file until `pages` pages are left.
    bool leaveFree(qint64 pages) {
        QFile filler(filePath(QStringLiteral("fahrt.nmea")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const qint64 bytes = freeBytes() - pages * kPage;
        return bytes >= 0 && filler.write(QByteArray(bytes, 'x')) == bytes && filler.flush() &&
               freeBytes() == pages * kPage;
    }
    void emptyAgain() { QFile::remove(filePath(QStringLiteral("fahrt.nmea"))); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString error_;
};

// A file size limit for this process while it lives; the signal the kernel sends on
// reaching it is ignored, so the write just fails (EFBIG), as a full disk fails it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit old_ {};
    void (*previousHandler_)(int) = SIG_DFL;
};

} // namespace

// However few pages are left, a write either stores the new settings whole or fails and
// leaves the old file as it was: never an empty or cut file that the next start would read
// as a total of 0. With room again the next write works.
TEST(SettingsOnAFullDisk, AWriteThatFindsNoRoomKeepsTheOldFile) {
    SmallFileSystem disk(256);
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (" << disk.error().toStdString()
                     << "; needs root or CAP_SYS_ADMIN), so a full disk is not tried";
    const QString path = disk.filePath(QStringLiteral("rovan.ini"));
    const SettingsStore store(path);
    int failed = 0;
    for (qint64 pages = 0; pages <= 5; ++pages) {
        SCOPED_TRACE(std::to_string(pages) + " pages free");
        const Settings old = withTotal(1000.0 + static_cast<double>(pages));
        ASSERT_TRUE(store.save(old).ok);
        const QByteArray oldBytes = fileBytes(path);
        ASSERT_TRUE(disk.leaveFree(pages));

        const Settings next = withTotal(old.storedTotalKm + 0.5);
        const IoResult written = store.save(next);
        if (written.ok) {
            EXPECT_EQ(loadedFrom(path), next);
        } else {
            ++failed;
            EXPECT_EQ(fileBytes(path), oldBytes);
            EXPECT_EQ(loadedFrom(path), old);
            EXPECT_TRUE(written.message.contains(path)) << written.message.toStdString();
        }
        disk.emptyAgain();
        ASSERT_TRUE(store.save(next).ok) << "with room again";
        EXPECT_EQ(loadedFrom(path), next);
    }
    EXPECT_GT(failed, 0) << "the disk was never full enough to fail a write";
}

// The write stops after its first bytes (the lock files, smaller, still fit): the new file
// would be cut off in the middle of a value.
TEST(SettingsOnAFullDisk, AWriteCutOffPartWayKeepsTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("rovan.ini"));
    const SettingsStore store(path);
    ASSERT_TRUE(store.save(withTotal(1000.0)).ok);
    const QByteArray oldBytes = fileBytes(path);
    ASSERT_GT(oldBytes.size(), 400);

    IoResult written;
    {
        const FileSizeLimit limit(300);
        written = store.save(withTotal(2000.0));
    }
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.message.contains(path)) << written.message.toStdString();
    EXPECT_EQ(fileBytes(path), oldBytes);
    EXPECT_EQ(loadedFrom(path), withTotal(1000.0));

    ASSERT_TRUE(store.save(withTotal(2000.0)).ok);
    EXPECT_EQ(loadedFrom(path), withTotal(2000.0));
}
