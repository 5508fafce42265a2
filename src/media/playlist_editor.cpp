#include "media/playlist_editor.h"

#include "files/line_list.h"
#include "media/media_player.h"
#include "media/media_types.h"
#include "media/playlist_controller.h"

#include <algorithm>
#include <iterator>

namespace rovan {

namespace {

const QString kFromTheStart = QStringLiteral("0");

} // namespace

PlaylistEditor::PlaylistEditor(LineList& playlist, MediaPlayer& player,
                               PlaylistController& controller)
    : playlist_(playlist), player_(player), controller_(controller) {}

IoResult PlaylistEditor::addFile(const QString& path) {
    // An empty line would stay in the list and fail to open each time its turn came.
    if (path.isEmpty())
        return IoResult::success();
    const IoResult written = playlist_.append(path);
    if (!playing())
        controller_.playFrom(kFromTheStart);
    return written;
}

IoResult PlaylistEditor::addFolder(const QStringList& paths) {
    QStringList media;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(media), isMediaFileName);
    // One rewrite for the whole folder: the file holds all of it or none of it.
    IoResult written;
    if (!media.isEmpty())
        written = playlist_.setLines(playlist_.lines() + media);
    if (!playlist_.isEmpty())
        controller_.playFrom(kFromTheStart);
    return written;
}

void PlaylistEditor::pause() {
    if (playing())
        player_.pause();
}

IoResult PlaylistEditor::clear() {
    const IoResult written = playlist_.setLines({});
    controller_.setLastMediaFile(QString());
    if (playing()) {
        player_.pause();
        player_.close();
    }
    return written;
}

bool PlaylistEditor::playing() const {
    return player_.mode() == MediaMode::Playing;
}

} // namespace rovan
