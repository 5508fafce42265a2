#pragma once

#include "files/io_result.h"

#include <QString>
#include <QStringList>

namespace rovan {

class LineList;
class MediaPlayer;
class PlaylistController;

// What the multimedia dialog does to the playlist and the player: add one file, add a whole
// folder, pause, clear. Every change of the list rewrites "liste.txt" (and runs the list's
// change handler, which refreshes the dialog's copy).
class PlaylistEditor {
public:
    PlaylistEditor(LineList& playlist, MediaPlayer& player, PlaylistController& controller);

    // A double click on a file: appends its path; unless a track is playing, starts line 0
    // of the list from its beginning (the new file, when the list was empty; a paused track
    // starts again). No path (no file selected) adds and starts nothing.
    IoResult addFile(const QString& path);
    // "Öffnen": appends the paths of audio and video files (isMediaFileName) in order, in one
    // change of the list; then, if the list is not empty, starts line 0 from its beginning,
    // whatever plays.
    IoResult addFolder(const QStringList& paths);
    // Pauses a playing track. Nothing here resumes it; the next start plays line 0 anew.
    void pause();
    // Empties the list and lastMediaFile; a playing track is paused and closed. Touches
    // nothing else: neither the resume position nor the navigation state.
    IoResult clear();

private:
    bool playing() const;

    LineList& playlist_;
    MediaPlayer& player_;
    PlaylistController& controller_;
};

} // namespace rovan
