#include "link/drive_recorder.h"

#include "files/durable_write.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace rovan {

namespace {

const QString kSubfolder = QStringLiteral("fahrten");

} // namespace

DriveRecorder::~DriveRecorder() {
    if (fd_ >= 0)
        ::close(fd_);
}

QString DriveRecorder::fileNameFor(const QDateTime& start) {
    return start.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + QStringLiteral(".nmea");
}

bool DriveRecorder::create(const QDateTime& now) {
    const QString folder = QDir(dataFolder_).filePath(kSubfolder);
    if (!QDir().mkpath(folder)) {
        error_ = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.")
                     .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // A second run within the same second gets a file of its own.
    const QString base = QDir(folder).filePath(fileNameFor(now));
    QString name = base;
    for (int n = 2; QFile::exists(name); ++n)
        name = base.chopped(5) + QStringLiteral("-%1.nmea").arg(n);
    // Written straight to the file, unbuffered: what was received is on disk even if the
    // program is stopped hard.
    fd_ =
        ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error_ = QStringLiteral("Die Aufzeichnung %1 kann nicht angelegt werden: %2")
                     .arg(QDir::toNativeSeparators(name), writeFailureReason(errno));
        return false;
    }
    fileName_ = name;
    return true;
}

bool DriveRecorder::append(std::string_view bytes, const QDateTime& now) {
    if (bytes.empty())
        return true;
    if (fd_ < 0 && !create(now))
        return false;
    // A short write (the disk filled up during it) goes on with the rest, so the reason is
    // the system's, never an unknown one.
    if (const int error = writeAll(fd_, QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        error != 0) {
        error_ = QStringLiteral("Die Aufzeichnung %1 kann nicht geschrieben werden: %2")
                     .arg(QDir::toNativeSeparators(fileName_), writeFailureReason(error));
        return false;
    }
    error_.clear();
    return true;
}

} // namespace rovan
