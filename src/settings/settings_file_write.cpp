#include "settings/settings_file_write.h"

#include "files/durable_write.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rovan {

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// QSettings writes the new file under the lock "<new file>.lock" and waits for that lock
// without end. Nobody writes the new file without holding the settings lock first, which is
// held here, so a lock found there was left behind (kill -9, a power cut) and is removed;
// anything but a regular file in its place is refused, as it would block the write.
QString clearLeftOverLock(const QString& lockPath) {
    const QByteArray name = QFile::encodeName(lockPath);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT ? QString() : systemError(errno);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("%1 ist keine gewöhnliche Datei").arg(lockPath);
    return ::unlink(name.constData()) == 0 ? QString() : systemError(errno);
}

// Adds a line end to the file QSettings wrote and syncs all of its bytes to the disk.
//
// The line end is an empty last line, which every reader skips. It makes sure that the
// check below reads the file from the disk: QSettings keeps, in this process, what it wrote
// last under a file name and reads the file again only when its size or time changed, so a
// file cut short by a full disk would otherwise pass for the values that were meant.
QString appendLineEndAndSync(const QString& fileName) {
    const int fd = ::open(QFile::encodeName(fileName).constData(),
                          O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemError(errno);
    QString reason;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        reason = QStringLiteral("%1 ist keine gewöhnliche Datei").arg(fileName);
    else if (::write(fd, "\n", 1) != 1 || ::fsync(fd) != 0)
        reason = systemError(errno);
    if (::close(fd) != 0 && reason.isEmpty())
        reason = systemError(errno);
    return reason;
}

bool readsBackAs(const QString& fileName, const QVariantMap& values) {
    const QSettings file(fileName, QSettings::IniFormat);
    QVariantMap read;
    const QStringList keys = file.allKeys();
    for (const QString& key : keys)
        read.insert(key, file.value(key));
    return file.status() == QSettings::NoError && read == values;
}

} // namespace

QString replaceSettingsFile(const QString& target, const QVariantMap& values) {
    const QString next = target + QStringLiteral(".new");
    if (QString reason = clearLeftOverLock(next + QStringLiteral(".lock")); !reason.isEmpty())
        return reason;
    QFile::remove(next);
    {
        QSettings store(next, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            store.setValue(it.key(), it.value());
        store.sync();
        if (store.status() != QSettings::NoError) {
            QFile::remove(next);
            return QStringLiteral("die Datei kann nicht geschrieben werden");
        }
    }
    QString reason = appendLineEndAndSync(next);
    if (reason.isEmpty() && !readsBackAs(next, values))
        reason = QStringLiteral("die neue Datei enthält nicht, was geschrieben wurde (ist der "
                                "Datenträger voll?)");
    if (!reason.isEmpty()) {
        QFile::remove(next);
        return reason;
    }
    const QFileInfo old(target);
    if (old.exists())
        QFile::setPermissions(next, old.permissions());
    if (::rename(QFile::encodeName(next).constData(), QFile::encodeName(target).constData()) != 0) {
        reason = systemError(errno);
        QFile::remove(next);
        return reason;
    }
    // The rename reaches the disk, so that after a power cut the folder names the new file.
    const int synced = syncFolder(old.absolutePath());
    return synced == 0 ? QString() : systemError(synced);
}

} // namespace rovan
