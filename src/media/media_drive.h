#pragma once

#include <QString>

namespace rovan {

// The "drive part" of a media path, as the multimedia dialog shows it and as the program
// stores it when no file is left: the mount point of the volume that holds the path ("/",
// "/home", "/media/anna/USB-STICK"). A path that does not exist (any more) counts as on
// the volume of its nearest existing folder; a relative path is taken from the working
// folder. An empty path gives "/", the volume of the system.
QString mediaDriveOf(const QString& path);

} // namespace rovan
