#pragma once

#include <QString>
#include <QStringList>

namespace rovan {

// The browser of the multimedia dialog: a current folder, its subfolders and its files,
// each sorted by name, and the drives to pick from. A drive is a mounted volume, named by
// its mount point ("/", "/home", "/media/anna/USB-STICK"); the drive of a folder is the
// volume that holds it.
//
// Folders are plain paths: the browser never needs the folder to exist. A folder that
// cannot be read lists nothing.
class FolderBrowser {
public:
    // Starts in `folder` (made absolute and clean).
    explicit FolderBrowser(const QString& folder);

    // Where the dialog opens for the last media file of the settings: the folder that holds
    // it, or the path itself when it is a folder. When that does not exist (a stick that
    // was removed, a path from another system such as "C:\"), the first existing folder of
    // `fallbacks`, else "/".
    static QString startFolder(const QString& lastMediaFile, const QStringList& fallbacks);

    // The drives worth offering, out of the mount points of all mounted volumes: "/",
    // "/home" and removable media under /media, /run/media and /mnt, sorted; plus
    // `currentDrive` when it is none of them, so the drive in use is always listed.
    static QStringList drives(const QStringList& mountPoints, const QString& currentDrive);
    // The mount points of the volumes mounted now.
    static QStringList mountedVolumes();

    const QString& folder() const { return folder_; }
    // The mount point of the volume that holds the folder.
    QString drive() const;

    void setFolder(const QString& folder);
    // Goes to the top folder of `mountPoint`.
    void setDrive(const QString& mountPoint);
    // One level up ("Zurück"); false at the top of the file system, which stays.
    bool up();
    // Into the subfolder `name` of the current folder.
    void enter(const QString& name);

    // Names of the folder's subfolders and of its files, sorted by name (hidden ones left
    // out); empty when the folder cannot be read.
    QStringList subfolders() const;
    QStringList files() const;

    // The playlist entry for a file of the folder: its full path. Empty for no name.
    QString entryFor(const QString& fileName) const;
    QStringList entriesFor(const QStringList& fileNames) const;

private:
    QString folder_;
};

} // namespace rovan
