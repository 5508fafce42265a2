#include "ui/places_and_playlist.h"

#include "media/media_drive.h"
#include "ui/dialogs/media_dialog.h"
#include "ui/error_box.h"

#include <QDir>

namespace rovan {

namespace {

const QString kPlacesFile = QStringLiteral("orte.rvn");
const QString kPlaylistFile = QStringLiteral("liste.txt");

} // namespace

PlacesAndPlaylist::PlacesAndPlaylist(const QString& dataFolder, const MediaPlayerOptions& media,
                                     QWidget& owner)
    : owner_(owner), places_(QDir(dataFolder).filePath(kPlacesFile)),
      playlistLines_(QDir(dataFolder).filePath(kPlaylistFile)), mediaPlayer_(media),
      playlist_(playlistLines_, mediaPlayer_) {
    // Each failed track is said once on standard error (it is not tried again until
    // playback is started anew); the box shows once per run of the same failure.
    connect(&playlist_, &PlaylistController::playbackFailed, this,
            [this](const QString& fileName, const QString& errorText) {
                playbackFailed(QStringLiteral("Die Datei %1 kann nicht abgespielt werden:\n%2")
                                   .arg(QDir::toNativeSeparators(fileName), errorText));
            });
    connect(&playlist_, &PlaylistController::nothingPlayable, this, [this] {
        playbackFailed(QStringLiteral("Keine Datei der Wiedergabeliste kann abgespielt werden."));
    });
    connect(&mediaPlayer_, &MediaPlayer::opened, this, [this] { playbackErrors_.succeeded(); });
    connect(&playlist_, &PlaylistController::listWriteFailed, this,
            &PlacesAndPlaylist::playlistWriteFailed);
}

QStringList PlacesAndPlaylist::load(const DataDirectory& folder) {
    QStringList problems;
    if (!folder.error.isEmpty())
        problems.append(folder.error);
    for (LineList* list : {&places_, &playlistLines_}) {
        const IoResult loaded = list->load();
        // An unusable folder is reported once; its files need no message of their own.
        if (!loaded.ok && folder.error.isEmpty())
            problems.append(loaded.message);
    }
    // Each list rewrites its file itself; a failure is reported right after the change.
    places_.setChangeHandler([this] { placesErrors_.attempt(); });
    playlistLines_.setChangeHandler([this] {
        playlistErrors_.attempt();
        if (mediaDialogShown_ && mediaDialog_ != nullptr)
            mediaDialog_->copyPlaylist();
    });
    return problems;
}

void PlacesAndPlaylist::applySettings(const Settings& settings) {
    playlist_.setLastMediaFile(settings.lastMediaFile);
    playlist_.setLoopPlaylist(settings.loopPlaylist);
    playlist_.setResumePosition(settings.resumePosition);
    mediaDrive_ = mediaDriveOf(playlist_.lastMediaFile());
}

void PlacesAndPlaylist::storeInto(Settings& settings) const {
    // As the close stores it: the drive when no file has played yet.
    settings.lastMediaFile =
        playlist_.lastMediaFile().isEmpty() ? mediaDrive_ : playlist_.lastMediaFile();
    settings.loopPlaylist = playlist_.loopPlaylist();
    settings.resumePosition = playlist_.resumePosition();
}

void PlacesAndPlaylist::resume() {
    if (!playlistLines_.isEmpty())
        playlist_.playFrom(playlist_.resumePosition());
}

void PlacesAndPlaylist::closing() {
    if (playlist_.lastMediaFile().isEmpty())
        playlist_.setLastMediaFile(mediaDrive_);
}

void PlacesAndPlaylist::attachMediaDialog(MediaDialog& dialog) {
    mediaDialog_ = &dialog;
    connect(&dialog, &MediaDialog::listWriteFailed, this, &PlacesAndPlaylist::playlistWriteFailed);
}

void PlacesAndPlaylist::placesWriteFailed(const QString& message) {
    reportError(owner_, placesErrors_.failed(message), message);
}

void PlacesAndPlaylist::playlistWriteFailed(const QString& message) {
    reportError(owner_, playlistErrors_.failed(message), message);
}

void PlacesAndPlaylist::playbackFailed(const QString& text) {
    reportError(owner_, playbackErrors_.failed(text), text);
}

} // namespace rovan
