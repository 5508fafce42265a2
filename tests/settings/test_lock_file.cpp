#include "settings/lock_file.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using rovan::LockFile;
using Result = rovan::LockFile::Result;

namespace {

class LockFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void writeFile(const QByteArray& bytes) const {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QByteArray fileBytes() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("rovan.ini.running"));
};

// A process id that was in use and is free now.
qint64 endedProcessId() {
    QProcess p;
    p.start(QStringLiteral("true"), {});
    p.waitForFinished();
    return p.processId() != 0 ? p.processId() : 999999;
}

} // namespace

// Whatever a lock file that nobody holds says, it is left over (a power cut, kill -9, a disk
// that filled while it was written) and taken over; it then names this program.
TEST_F(LockFileTest, ALeftOverFileIsTakenOverWhateverItSays) {
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid()));
    struct Row {
        const char* what;
        QByteArray contents;
    };
    const Row rows[] = {
        {"empty", {}},
        {"garbage", QByteArray("\x89PNG\r\n\x1a\n\0\0\xff", 11)},
        {"this program's own process id", pid + "\nrovan\n" + qgetenv("HOSTNAME") + "\n"},
        {"a program that has ended", QByteArray::number(endedProcessId()) + "\nrovan\nhost\n"},
        {"a running program that is not ROVAN (init)", "1\nrovan\nhost\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeFile(row.contents);
        LockFile lock(path);
        ASSERT_EQ(lock.tryLock(), Result::Locked);
        EXPECT_TRUE(fileBytes().startsWith(pid + "\n")) << fileBytes().toStdString();
        lock.unlock();
        EXPECT_FALSE(QFileInfo::exists(path)) << "removed when let go";
    }
}

// Held by another running program (here another open of the file, as a second process
// would have it): refused, also after waiting, and free once it is let go. Qt's QLockFile,
// which other programs writing the settings file use, is honoured both ways.
TEST_F(LockFileTest, AHeldLockIsRefusedUntilItIsLetGo) {
    LockFile first(path);
    ASSERT_EQ(first.tryLock(), Result::Locked);
    LockFile second(path);
    EXPECT_EQ(second.tryLock(), Result::HeldByOther);
    EXPECT_EQ(second.tryLock(50), Result::HeldByOther);
    QLockFile qt(path);
    EXPECT_FALSE(qt.tryLock(0));
    first.unlock();
    EXPECT_EQ(second.tryLock(), Result::Locked);
    second.unlock();

    ASSERT_TRUE(qt.tryLock(0));
    EXPECT_EQ(second.tryLock(), Result::HeldByOther);
    qt.unlock();
    EXPECT_EQ(second.tryLock(), Result::Locked);
}

// Anything but a regular file under the lock's name is refused at once and left alone: a
// FIFO would block the open for ever, a device could be a modem.
TEST_F(LockFileTest, AnythingButARegularFileIsRefusedAndKept) {
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    struct Row {
        const char* what;
        std::function<bool()> make;
    };
    const Row rows[] = {
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a folder", [&] { return QDir().mkdir(path); }},
        {"a link to a regular file",
         [&] { return QFile(target).open(QIODevice::WriteOnly) && QFile::link(target, path); }},
        {"a link to nothing", [&] { return QFile::link(dir.filePath("nothing"), path); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(row.make());
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
        {
            LockFile lock(path);
            EXPECT_EQ(lock.tryLock(100), Result::NotARegularFile);
        }
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0) << "still there";
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        ASSERT_TRUE(QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()
                        ? QDir().rmdir(path)
                        : ::unlink(QFile::encodeName(path).constData()) == 0);
        QFile::remove(target);
    }
}

TEST_F(LockFileTest, AFolderThatCannotBeWrittenFails) {
    LockFile lock(QStringLiteral("/proc/rovan-test.running"));
    EXPECT_EQ(lock.tryLock(), Result::Failed);
    EXPECT_FALSE(lock.errorText().isEmpty());
}
