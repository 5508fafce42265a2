/*
 * Reads the place list from orte.rvn in --data-dir, or in the fallback folder when none was given;
 * a failed load is reported on `err` and yields an empty list.
 */
#include "cli/decoder_places.h"

#include "files/data_directory.h"
#include "files/line_list.h"

#include <QDir>

namespace rovan {

QStringList loadDecoderPlaces(const Options& options, std::FILE* err) {
    QString dir = QString::fromStdString(options.dataDir);
    if (dir.isEmpty())
        dir = fallbackDataDirectory();
    LineList places(QDir(dir).filePath(QStringLiteral("orte.rvn")));
    const IoResult loaded = places.load();
    if (!loaded.ok) {
        std::fprintf(err, "rovan: %s\n", loaded.message.toLocal8Bit().constData());
        return {};
    }
    return places.lines();
}

} // namespace rovan
