#pragma once

#include <QDateTime>
#include <QString>
#include <string_view>

namespace rovan {

// Appends every received byte, unchanged, to one file per run of the program:
// <folder>/fahrten/YYYY-MM-DD_HHMMSS.nmea (local time of the first byte), created with its
// folder on the first byte. `rovan --replay` of that file plays the drive again.
class DriveRecorder {
public:
    // `dataFolder`: the program's data folder.
    explicit DriveRecorder(QString dataFolder) : dataFolder_(std::move(dataFolder)) {}
    ~DriveRecorder();
    DriveRecorder(const DriveRecorder&) = delete;
    DriveRecorder& operator=(const DriveRecorder&) = delete;

    // Appends `bytes`; `now` names the file when it is the first byte. False when the file
    // could not be created or not every byte could be written; error() then says why (a
    // full disk as "der Datenträger ist voll"). After a failure the next call tries again.
    bool append(std::string_view bytes, const QDateTime& now = QDateTime::currentDateTime());

    // The file written to (empty before the first byte).
    QString fileName() const { return fileName_; }
    const QString& error() const { return error_; }

    // The file name for a recording that starts at `start`.
    static QString fileNameFor(const QDateTime& start);

private:
    bool create(const QDateTime& now);

    QString dataFolder_;
    QString fileName_;
    int fd_ = -1;
    QString error_;
};

} // namespace rovan
