#pragma once

#include <QString>

namespace rovan {

// Where "orte.rvn", "liste.txt" and the about box's font live.
struct DataDirectory {
    QString path;  // always set, even when unusable (the lists then live in memory)
    QString error; // German text for one message box; empty when the folder is usable
};

// Picks the folder: `overrideDir` (--data-dir) when given; else the program's folder when
// files can be created there; else `fallbackDir`. A chosen folder that does not exist is
// created. The result carries an error when the chosen folder cannot be listed or no file
// can be created in it.
DataDirectory resolveDataDirectory(const QString& overrideDir, const QString& programDir,
                                   const QString& fallbackDir);

// ~/.local/share/Quendel/rovan (or $XDG_DATA_HOME/Quendel/rovan).
QString fallbackDataDirectory();

// Whether `dir` is a folder that can be listed and in which a file can be created. Tried
// for real rather than read from permission bits, which say little for root, for
// read-only mounts or under access-control lists.
bool isUsableDirectory(const QString& dir);

} // namespace rovan
