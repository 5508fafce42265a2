#include "media/playlist_controller.h"

#include "files/line_list.h"
#include "media/media_player.h"
#include "media/playlist_resume.h"

namespace rovan {

PlaylistController::PlaylistController(LineList& playlist, MediaPlayer& player, QObject* parent)
    : QObject(parent), playlist_(playlist), player_(player) {
    positionSampler_.setInterval(kSampleIntervalMs);
    connect(&positionSampler_, &QTimer::timeout, this, &PlaylistController::samplePosition);
    connect(&player_, &MediaPlayer::trackEnded, this, &PlaylistController::trackPlayedToEnd);
    connect(&player_, &MediaPlayer::opened, this, &PlaylistController::trackOpened);
    connect(&player_, &MediaPlayer::failed, this, &PlaylistController::trackFailed);
}

void PlaylistController::setLastMediaFile(const QString& path) {
    lastMediaFile_ = path;
    advancedTo_.reset();
}

void PlaylistController::playFrom(const QString& start) {
    skipped_.clear();
    playedSinceStart_ = false;
    positionAtStart_ = resumePosition_;
    startFirstLine(start);
}

void PlaylistController::startFirstLine(const QString& start) {
    if (playlist_.isEmpty())
        return;
    positionSampler_.start();
    advancedTo_.reset();
    player_.open(playlist_.lines().constFirst());
    if (start != QLatin1String("0")) {
        if (const auto milliseconds = parseResumePosition(resumePosition_))
            player_.seek(*milliseconds);
    }
    player_.play();
}

void PlaylistController::trackPlayedToEnd() {
    // The player reports only a track played to its end: its pause, close and errors send
    // no notification, so none of them advances the list.
    positionSampler_.stop();
    resumePosition_ = QStringLiteral("0");
    if (playlist_.isEmpty())
        return; // cleared while the last track was ending
    playedSinceStart_ = true;
    if (loopPlaylist_) {
        const QString finished = playlist_.lines().constFirst();
        report(playlist_.append(finished));
    }
    report(playlist_.removeAt(0));
    playNext(0);
}

void PlaylistController::playNext(qsizetype from) {
    const QStringList lines = playlist_.lines();
    if (lines.isEmpty())
        return;
    qsizetype next = from;
    while (next < lines.size() && skipped_.contains(lines.at(next)))
        ++next;
    // The entries before the next one go to the end, in their order: the list keeps its
    // circular order, so after a round in which every entry failed it is as it was.
    const qsizetype turn = next < lines.size() ? next : from;
    if (turn > 0 && turn < lines.size())
        report(playlist_.setLines(lines.mid(turn) + lines.mid(0, turn)));
    if (next == lines.size()) {
        if (!playedSinceStart_) {
            // Line 0 is the track that was current at the start again: it resumes there.
            resumePosition_ = positionAtStart_;
            if (skipped_.size() > 1)
                emit nothingPlayable(static_cast<int>(skipped_.size()));
        }
        return;
    }
    resumePosition_ = QStringLiteral("0");
    startFirstLine(QStringLiteral("0"));
    advancedTo_ = playlist_.lines().constFirst();
}

void PlaylistController::samplePosition() {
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
    if (playlist_.isEmpty() || playlist_.lines().constFirst() != fileName)
        return;
    // The entry stays in the list and its file (it may play at the next start, once the
    // sound device or the stick is there), but is not tried again until then.
    positionSampler_.stop();
    if (!skipped_.contains(fileName))
        skipped_.append(fileName);
    playNext(1);
}

void PlaylistController::report(const IoResult& result) {
    if (!result.ok)
        emit listWriteFailed(result.message);
}

} // namespace rovan
