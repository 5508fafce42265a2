/*
 * Keeps a current folder as a clean absolute path and answers the multimedia dialog's questions
 * about it: where to start, which drives to offer, what to list and the full paths of chosen
 * files. Moving between folders only rewrites the path string; the file system is consulted only
 * when listing, choosing a start folder, gathering volumes or asking for the drive.
 */
#include "media/folder_browser.h"

#include "media/media_drive.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace rovan {

namespace {

// The system volume, the users' homes, and where desktops and fstab put removable media.
bool isMediaVolume(const QString& mountPoint) {
    if (mountPoint == QDir::rootPath() || mountPoint == QLatin1String("/home"))
        return true;
    for (const char* removable : {"/media", "/run/media", "/mnt"}) {
        // A prefix must end at a slash, so "/mntx" is not taken for "/mnt" while "/mnt/usb" is.
        const QString top = QString::fromLatin1(removable);
        if (mountPoint == top || mountPoint.startsWith(top + QLatin1Char('/')))
            return true;
    }
    return false;
}

QString cleanAbsolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QStringList list(const QString& folder, QDir::Filters filters) {
    // Sorting ignores case and follows the locale; "." and ".." are never listed.
    return QDir(folder).entryList(filters | QDir::NoDotAndDotDot,
                                  QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
}

} // namespace

FolderBrowser::FolderBrowser(const QString& folder) : folder_(cleanAbsolute(folder)) {}

QString FolderBrowser::startFolder(const QString& lastMediaFile, const QStringList& fallbacks) {
    // Only an absolute path names a place here; a relative one would depend on the
    // working folder of the moment.
    if (QDir::isAbsolutePath(lastMediaFile)) {
        const QFileInfo last(lastMediaFile);
        // A file stands for its folder: for "/media/x/song.mp3" that is "/media/x".
        const QFileInfo folder = last.isDir() ? last : QFileInfo(last.absolutePath());
        if (folder.isDir())
            return QDir::cleanPath(folder.absoluteFilePath());
    }
    for (const QString& fallback : fallbacks) {
        if (!fallback.isEmpty() && QFileInfo(fallback).isDir())
            return cleanAbsolute(fallback);
    }
    return QDir::rootPath();
}

QStringList FolderBrowser::drives(const QStringList& mountPoints, const QString& currentDrive) {
    QStringList result;
    for (const QString& mountPoint : mountPoints) {
        if (isMediaVolume(mountPoint))
            result.append(mountPoint);
    }
    // The current drive is added before sorting so that unique() drops it when it is already a
    // listed volume; unique() only removes neighbours, which the sort makes of duplicates.
    if (!currentDrive.isEmpty())
        result.append(currentDrive);
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

QStringList FolderBrowser::mountedVolumes() {
    QStringList mountPoints;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            mountPoints.append(volume.rootPath());
    }
    return mountPoints;
}

QString FolderBrowser::drive() const {
    return mediaDriveOf(folder_);
}

void FolderBrowser::setFolder(const QString& folder) {
    folder_ = cleanAbsolute(folder);
}

void FolderBrowser::setDrive(const QString& mountPoint) {
    setFolder(mountPoint);
}

bool FolderBrowser::up() {
    if (folder_ == QDir::rootPath())
        return false;
    // path() drops the last component of the clean path: "/home/anna" becomes "/home", and "/home"
    // becomes "/".
    folder_ = QFileInfo(folder_).path();
    return true;
}

void FolderBrowser::enter(const QString& name) {
    // cleanPath folds a name such as "..", so entering ".." from "/home/anna" gives "/home".
    if (!name.isEmpty())
        folder_ = QDir::cleanPath(QDir(folder_).filePath(name));
}

QStringList FolderBrowser::subfolders() const {
    return list(folder_, QDir::Dirs);
}

QStringList FolderBrowser::files() const {
    return list(folder_, QDir::Files);
}

QString FolderBrowser::entryFor(const QString& fileName) const {
    return fileName.isEmpty() ? QString() : QDir(folder_).filePath(fileName);
}

QStringList FolderBrowser::entriesFor(const QStringList& fileNames) const {
    QStringList entries;
    for (const QString& name : fileNames) {
        if (!name.isEmpty())
            entries.append(entryFor(name));
    }
    return entries;
}

} // namespace rovan
