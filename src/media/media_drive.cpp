/*
 * Finds a path's volume by walking up to its nearest existing folder and asking QStorageInfo for
 * that volume's root.
 */
#include "media/media_drive.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace rovan {

QString mediaDriveOf(const QString& path) {
    const QString root = QStringLiteral("/");
    if (path.isEmpty())
        return root;
    QString existing = QFileInfo(path).absoluteFilePath();
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        // At the top, path() returns the path itself, which ends the walk.
        if (parent == existing)
            break;
        existing = parent;
    }
    const QStorageInfo volume(existing);
    return volume.isValid() ? volume.rootPath() : root;
}

} // namespace rovan
