#include "link/drive_recorder.h"

#include <QDir>

namespace rovan {

namespace {

const QString kSubfolder = QStringLiteral("fahrten");

} // namespace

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
    file_.setFileName(name);
    // Unbuffered: what was received is on disk even if the program is stopped hard.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        error_ = QStringLiteral("Die Aufzeichnung %1 kann nicht angelegt werden: %2")
                     .arg(QDir::toNativeSeparators(name), file_.errorString());
        file_.setFileName(QString());
        return false;
    }
    return true;
}

bool DriveRecorder::append(std::string_view bytes, const QDateTime& now) {
    if (bytes.empty())
        return true;
    if (!file_.isOpen() && !create(now))
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (file_.write(bytes.data(), size) != size) {
        error_ = QStringLiteral("Die Aufzeichnung %1 kann nicht geschrieben werden: %2")
                     .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString());
        return false;
    }
    error_.clear();
    return true;
}

} // namespace rovan
