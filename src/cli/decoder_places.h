#pragma once

#include "cli/options.h"

#include <QStringList>
#include <cstdio>

namespace rovan {

// The stored places the headless decoder recognises: "orte.rvn" of --data-dir, else of the
// folder the window would use ($XDG_DATA_HOME/Quendel/rovan, by default
// ~/.local/share/Quendel/rovan). Nothing is created or written. A missing file gives no
// places; an unreadable one is reported on `err` and gives no places.
QStringList loadDecoderPlaces(const Options& options, std::FILE* err);

} // namespace rovan
