#pragma once

#include "files/io_result.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

namespace rovan {

class LineList;
class MediaPlayer;

// Plays the playlist: line 0 of the list (the file "liste.txt") is the current track.
// playFrom starts it; when it has played to its end, trackPlayedToEnd drops it from the
// front of the list (appending it to the end first when looping) and starts the next one,
// so the list and its file always hold the tracks still to play, the current one first.
// The position sampler samples the play position every 500 ms into resumePosition, which the
// program stores at close, so that the next start resumes the track where it stopped.
//
// Holds the settings that drive it: loopPlaylist ("Endlos"), resumePosition ("Lastposi")
// and lastMediaFile ("Last"). The main window sets them before the first playFrom and
// reads them at close.
//
// A file that cannot be played now (a text file, a file deleted since, a stick not mounted
// yet, no sound device at all) is reported once through playbackFailed() and skipped until
// playback is started again from outside (playFrom: at start-up, or by the driver adding
// files). It stays in the list and its file: it goes behind the other entries (the list
// keeps its circular order) and the next entry starts from its beginning. Only tracks that
// have played to their end leave the list; nothing else removes a line. When every entry
// left has been skipped, playback stops; if nothing has played since it was started and
// more than one entry failed, nothingPlayable() says so once (a single entry's failure is
// said by its own report), and the resume position of line 0 is kept, since line 0 is then
// the track that was current at the start again.
class PlaylistController : public QObject {
    Q_OBJECT

public:
    static constexpr int kSampleIntervalMs = 500;

    PlaylistController(LineList& playlist, MediaPlayer& player, QObject* parent = nullptr);

    bool loopPlaylist() const { return loopPlaylist_; }
    void setLoopPlaylist(bool on) { loopPlaylist_ = on; }
    // Decimal player milliseconds in the current track; "0" after a track has ended.
    const QString& resumePosition() const { return resumePosition_; }
    void setResumePosition(const QString& position) { resumePosition_ = position; }
    // The track started by the last advance.
    const QString& lastMediaFile() const { return lastMediaFile_; }
    void setLastMediaFile(const QString& path);

    // Starts line 0 of the playlist: from its beginning when `start` is "0", otherwise at
    // resumePosition() (from the beginning when that is no number). Switches the position sampler
    // on. Does nothing when the playlist is empty. Entries skipped before are tried again.
    void playFrom(const QString& start);
    // The player's completion notification: the current track has played to its end.
    void trackPlayedToEnd();
    // The position sampler's tick: resumePosition := the player's position, while a file is open.
    void samplePosition();
    // Whether the position sampler runs.
    bool isSampling() const { return positionSampler_.isActive(); }

signals:
    // For a message box: the file cannot be played, with the player's error text.
    void playbackFailed(const QString& fileName, const QString& errorText);
    // "liste.txt" could not be rewritten after a change of the list (German text).
    void listWriteFailed(const QString& message);
    // Every entry has failed since playback was started, none has played: playback stops
    // until it is started again. Once per start; `failures` is how many entries failed.
    void nothingPlayable(int failures);

private:
    // Line 0 from `start`, without forgetting the entries skipped so far.
    void startFirstLine(const QString& start);
    // Line 0 is done with: gone after playing (`from` 0) or failed (`from` 1). Starts the
    // first entry from `from` on that has not been skipped, after moving the entries before
    // it to the end; stops when there is none.
    void playNext(qsizetype from);
    void trackOpened();
    void trackFailed(const QString& fileName, const QString& errorText);
    void report(const IoResult& result);

    LineList& playlist_;
    MediaPlayer& player_;
    QTimer positionSampler_;
    bool loopPlaylist_ = false;
    QString resumePosition_ = QStringLiteral("0");
    QString lastMediaFile_;
    // lastMediaFile after an advance, taken over once that track has opened: a track that
    // cannot be opened was never started.
    std::optional<QString> advancedTo_;
    // Entries that failed since playback was last started from outside.
    QStringList skipped_;
    // A track has played to its end since then.
    bool playedSinceStart_ = false;
    // resumePosition as it was when playback was last started from outside.
    QString positionAtStart_ = QStringLiteral("0");
};

} // namespace rovan
