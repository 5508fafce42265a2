#include "places/playlist_controller.h"

#include "places/line_list.h"
#include "places/media_player.h"
#include "places/playlist_resume.h"

namespace rovan {

PlaylistController::PlaylistController(LineList& playlist, MediaPlayer& player, QObject* parent)
    : QObject(parent), playlist_(playlist), player_(player) {
    timer2_.setInterval(kSampleIntervalMs);
    connect(&timer2_, &QTimer::timeout, this, &PlaylistController::Timer2Timer);
    connect(&player_, &MediaPlayer::trackEnded, this, &PlaylistController::MediaPlayer1Notify);
    connect(&player_, &MediaPlayer::opened, this, &PlaylistController::trackOpened);
    connect(&player_, &MediaPlayer::failed, this, &PlaylistController::trackFailed);
}

void PlaylistController::setLastMediaFile(const QString& path) {
    lastMediaFile_ = path;
    advancedTo_.reset();
}

void PlaylistController::PlayList(const QString& start) {
    if (playlist_.isEmpty())
        return;
    timer2_.start();
    advancedTo_.reset();
    player_.open(playlist_.lines().constFirst());
    if (start != QLatin1String("0")) {
        if (const auto milliseconds = parseResumePosition(resumePosition_))
            player_.seek(*milliseconds);
    }
    player_.play();
}

void PlaylistController::MediaPlayer1Notify() {
    // The player reports only a track played to its end: its pause, close and errors send
    // no notification, so none of them advances the list.
    timer2_.stop();
    resumePosition_ = QStringLiteral("0");
    if (playlist_.isEmpty())
        return; // cleared while the last track was ending
    if (loopPlaylist_) {
        const QString finished = playlist_.lines().constFirst();
        report(playlist_.append(finished));
    }
    report(playlist_.removeAt(0));
    if (!playlist_.isEmpty()) {
        PlayList(QStringLiteral("0"));
        advancedTo_ = playlist_.lines().constFirst();
    }
}

void PlaylistController::Timer2Timer() {
    // With no file open (the list cleared, or a file that failed to open) the last sample
    // stays: it is still the place to resume line 0 at.
    if (player_.mode() == MediaMode::NotOpen)
        return;
    resumePosition_ = QString::number(player_.position());
}

void PlaylistController::trackOpened() {
    if (advancedTo_) {
        lastMediaFile_ = *advancedTo_;
        advancedTo_.reset();
    }
}

void PlaylistController::trackFailed(const QString& fileName, const QString& errorText) {
    advancedTo_.reset();
    emit playbackFailed(fileName, errorText);
    // The entry leaves the list (it would fail at every turn) and the next one starts. It
    // is not put back at the end when looping, so a list of such entries runs dry.
    if (playlist_.isEmpty() || playlist_.lines().constFirst() != fileName)
        return;
    timer2_.stop();
    resumePosition_ = QStringLiteral("0");
    report(playlist_.removeAt(0));
    if (!playlist_.isEmpty()) {
        PlayList(QStringLiteral("0"));
        advancedTo_ = playlist_.lines().constFirst();
    }
}

void PlaylistController::report(const IoResult& result) {
    if (!result.ok)
        emit listWriteFailed(result.message);
}

} // namespace rovan
