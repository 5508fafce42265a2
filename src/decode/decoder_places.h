#pragma once

#include "app/options.h"

#include <QStringList>
#include <cstdio>

namespace rovan {

// The stored places the headless decoder recognises: "orte.rvn" of --data-dir, else of the
// folder the window would use (the program's folder when files can be made there, else
// ~/.local/share/Quendel/rovan). Nothing is created or written. A missing file gives no
// places; an unreadable one is reported on `err` and gives no places.
QStringList loadDecoderPlaces(const Options& options, const QString& programDir, std::FILE* err);

} // namespace rovan
