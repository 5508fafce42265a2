/*
 * Chooses and checks the folder for the list files. The chosen folder is made absolute, created if
 * needed and tested by really creating a file in it. An unusable folder keeps its path but carries
 * a German message.
 */
#include "files/data_directory.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace rovan {

bool isUsableDirectory(const QString& dir) {
    const QFileInfo info(dir);
    if (!info.isDir() || !QDir(dir).isReadable())
        return false;
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".rovan-probe-XXXXXX")));
    // The probe file is removed again when `probe` is destroyed on return.
    return probe.open();
}

DataDirectory resolveDataDirectory(const QString& overrideDir, const QString& userDir) {
    const QString chosen = QDir(overrideDir.isEmpty() ? userDir : overrideDir).absolutePath();
    // The result of mkpath is ignored, because the usability check below catches a folder that
    // could not be made.
    QDir().mkpath(chosen);
    if (isUsableDirectory(chosen))
        return {chosen, {}};
    return {chosen, QStringLiteral("Im Datenordner %1 können keine Dateien gelesen oder "
                                   "geschrieben werden. Orte und Wiedergabeliste werden nicht "
                                   "gespeichert.")
                        .arg(QDir::toNativeSeparators(chosen))};
}

QString fallbackDataDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quendel/rovan");
}

} // namespace rovan
