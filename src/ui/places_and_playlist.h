#pragma once

#include "files/data_directory.h"
#include "files/line_list.h"
#include "media/media_player.h"
#include "media/playlist_controller.h"
#include "settings/settings_store.h"
#include "ui/error_report.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace rovan {

class MediaDialog;

// The instrument's lists in the data folder, "orte.rvn" (stored places) and "liste.txt"
// (the playlist), with the player that plays the playlist. A list that cannot be written
// is shown in one box per run of the same failure; a track that cannot be played in one
// box per run, and each time on standard error.
class PlacesAndPlaylist : public QObject {
public:
    // `owner` shows the error boxes.
    PlacesAndPlaylist(const QString& dataFolder, const MediaPlayerOptions& media, QWidget& owner);

    // Loads both lists (loading does not write them back). Returns the problems for the
    // start-up box: an unusable folder once, else each list that could not be read.
    QStringList load(const DataDirectory& folder);
    // "Last", "Endlos" and "Lastposi".
    void applySettings(const Settings& settings);
    void storeInto(Settings& settings) const;
    // Resumes the playlist where it stopped at the last close.
    void resume();
    // The close stores the drive as "Last" when no file has played yet.
    void closing();

    LineList& places() { return places_; }
    LineList& playlistLines() { return playlistLines_; }
    MediaPlayer& mediaPlayer() { return mediaPlayer_; }
    PlaylistController& playlist() { return playlist_; }
    // The volume of the last media file; the multimedia dialog shows and changes it.
    const QString& mediaDrive() const { return mediaDrive_; }
    void setMediaDrive(const QString& drive) { mediaDrive_ = drive; }
    // Whether the multimedia dialog has been shown: from then on its copy of the playlist
    // follows every change of the list.
    bool mediaDialogShown() const { return mediaDialogShown_; }
    void setMediaDialogShown(bool shown) { mediaDialogShown_ = shown; }
    void attachMediaDialog(MediaDialog& dialog);

    // A window that wrote "orte.rvn" reports its failure.
    void placesWriteFailed(const QString& message);

private:
    void playlistWriteFailed(const QString& message);
    void playbackFailed(const QString& text);

    QWidget& owner_;
    LineList places_;
    LineList playlistLines_;
    MediaPlayer mediaPlayer_;
    PlaylistController playlist_;
    MediaDialog* mediaDialog_ = nullptr;
    bool mediaDialogShown_ = false;
    QString mediaDrive_;
    ErrorRun placesErrors_;
    ErrorRun playlistErrors_;
    ErrorRun playbackErrors_{ErrorOutlet::Box, ErrorOutlet::Stderr};
};

} // namespace rovan
