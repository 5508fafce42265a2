/*
 * Checks the paths named on the command line before startup and returns a message for the first
 * one that cannot be used. The checks run in a fixed order: data folder, then settings file, then
 * recording folder. folderProblem handles both folder checks and may create those folders as it
 * goes.
 */
#include "cli/path_options.h"

#include "files/data_directory.h"

#include <QDir>
#include <QFileInfo>

namespace rovan {

namespace {

// Why `folder` cannot hold the program's files, or empty. A missing folder is made.
QString folderProblem(const QString& folder) {
    // An existing path that is not a folder is reported as such rather than handed to mkpath.
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return QStringLiteral("is not a folder");
    // mkpath also makes any missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return QStringLiteral("the folder cannot be created");
    if (!isUsableDirectory(folder))
        return QStringLiteral("no file can be read or created in this folder");
    return {};
}

} // namespace

std::string pathOptionProblem(const Options& options) {
    const QString dataDir = QString::fromStdString(options.dataDir);
    if (!dataDir.isEmpty()) {
        if (const QString why = folderProblem(dataDir); !why.isEmpty())
            return QStringLiteral("--data-dir %1: %2").arg(dataDir, why).toStdString();
    }
    const QString config = QString::fromStdString(options.config);
    if (const QFileInfo info(config); !config.isEmpty() && info.exists() && !info.isFile()) {
        return QStringLiteral("--config %1: %2")
            .arg(config, info.isDir() ? QStringLiteral("is a folder, not a settings file")
                                      : QStringLiteral("is not a regular file"))
            .toStdString();
    }
    if (options.decode && options.record) {
        // Without --data-dir the fallback data folder is used, so a fallback of D gives D/fahrten.
        const QString recordings = QDir(dataDir.isEmpty() ? fallbackDataDirectory() : dataDir)
                                       .filePath(QStringLiteral("fahrten"));
        if (const QString why = folderProblem(recordings); !why.isEmpty())
            return QStringLiteral("cannot record into %1: %2").arg(recordings, why).toStdString();
    }
    return {};
}

} // namespace rovan
