#pragma once

#include <QString>

namespace rovan {

// Whether `path` names a file of a common audio or video type, by its extension (any
// case). "Öffnen" adds only such files of a folder, so a cover picture or a track list
// beside the music never reaches the playlist.
bool isMediaFileName(const QString& path);

} // namespace rovan
