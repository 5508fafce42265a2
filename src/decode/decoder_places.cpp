/*
 * Finds the stored places for the headless decoder by picking a data folder and reading its
 * "orte.rvn" through LineList, and works out the running program's own folder.
 */
#include "decode/decoder_places.h"

#include "places/data_directory.h"
#include "places/line_list.h"

#include <QDir>
#include <QFileInfo>

namespace rovan {

QStringList loadDecoderPlaces(const Options& options, const QString& programDir, std::FILE* err) {
    QString dir = QString::fromStdString(options.dataDir);
    // An empty --data-dir falls back to the program folder, but only when a probe file can really
    // be made there.
    if (dir.isEmpty())
        dir = isUsableDirectory(programDir) ? programDir : fallbackDataDirectory();
    LineList places(QDir(dir).filePath(QStringLiteral("orte.rvn")));
    const IoResult loaded = places.load();
    if (!loaded.ok) {
        std::fprintf(err, "rovan: %s\n", loaded.message.toLocal8Bit().constData());
        return {};
    }
    return places.lines();
}

// Example: "/opt/rovan/bin/rovan" gives "/opt/rovan/bin".
QString programDirectory() {
    return QFileInfo(QStringLiteral("/proc/self/exe"))
        .canonicalFilePath()
        .section(QLatin1Char('/'), 0, -2);
}

} // namespace rovan
