/*
 * Checks that mediaDriveOf maps a path to the mount point of the volume that holds it, comparing
 * each row of a table with what QStorageInfo reports. The rows cover an empty path, the root, an
 * existing file, a path below a deleted folder, a relative name and, where one exists, a path
 * below another mounted volume.
 */
#include "media/media_drive.h"
#include "qt_printers.h"

#include <QDir>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using rovan::mediaDriveOf;

namespace {

// A mounted volume other than the root, to tell "its mount point" from "always /".
QString someOtherMountPoint() {
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.rootPath() != QStringLiteral("/"))
            return volume.rootPath();
    }
    // Empty when only the root is mounted, and the test then leaves that row out.
    return {};
}

TEST(MediaDrive, IsTheMountPointOfTheVolumeHoldingThePath) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("song.wav"));
    QFile(wav).open(QIODevice::WriteOnly);
    const QString tempVolume = QStorageInfo(dir.path()).rootPath();
    // The relative row expects the volume of the current working folder.
    const QString workVolume = QStorageInfo(QDir::currentPath()).rootPath();

    struct Row {
        const char* name;
        QString path;
        QString drive;
    };
    QList<Row> rows = {
        {"empty: the system volume", QString(), QStringLiteral("/")},
        {"the root itself", QStringLiteral("/"), QStringLiteral("/")},
        {"an existing file", wav, tempVolume},
        {"a file gone with its folder", dir.filePath(QStringLiteral("gone/old.mp3")), tempVolume},
        {"a relative name", QStringLiteral("no-such-folder/x.mp3"), workVolume},
    };
    const QString other = someOtherMountPoint();
    if (!other.isEmpty())
        rows.append({"below another mount point", other + QStringLiteral("/no/such.mp3"), other});

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(mediaDriveOf(row.path), row.drive);
    }
}

} // namespace
