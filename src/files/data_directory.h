#pragma once

#include <QString>

namespace rovan {

// Where "orte.rvn" and "liste.txt" live.
struct DataDirectory {
    QString path;  // always set, even when unusable (the lists then live in memory)
    QString error; // German text for one message box; empty when the folder is usable
};

// Picks the folder: `overrideDir` (--data-dir) when given, else `userDir` (the user's data
// folder). The program's own folder is never used: a build folder is wiped by "make clean"
// and an installed one is not the user's. A chosen folder that does not exist is created.
// The result carries an error when the chosen folder cannot be listed or no file can be
// created in it.
DataDirectory resolveDataDirectory(const QString& overrideDir, const QString& userDir);

// $XDG_DATA_HOME/Quendel/rovan, by default ~/.local/share/Quendel/rovan.
QString fallbackDataDirectory();

// Whether `dir` is a folder that can be listed and in which a file can be created. Tried
// for real rather than read from permission bits, which say little for root, for
// read-only mounts or under access-control lists.
bool isUsableDirectory(const QString& dir);

} // namespace rovan
