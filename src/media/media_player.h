#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

struct mpv_handle;

namespace rovan {

class MpvLibrary;

// What the player is doing, as the program last asked it and as mpv last reported.
enum class MediaMode {
    NotOpen, // no file: at start, after close, after a failed open, after a track ended
    Stopped, // a file is opened (or still loading) and waits for play
    Playing, // play was asked for; stays so while the file loads and until it ends
    Paused,
};

struct MediaPlayerOptions {
    // mpv's "ao". "auto" leaves the choice of the sound system to mpv; tests use "null".
    QString audioOutput = QStringLiteral("auto");
    // mpv's "vo". Empty keeps mpv's default, which shows a video in a window of its own;
    // tests use "null".
    QString videoOutput;
    // Further mpv options, set after the player's own ones (name, value).
    QList<std::pair<QString, QString>> mpvOptions;
    // The libmpv to load; empty for the one the program was built against.
    QString library;
};

// Plays one media file at a time through libmpv, in a player instance of its own.
//
// libmpv is loaded and the player core started when the first file is opened, not before:
// a player that never plays costs neither memory nor threads. When libmpv cannot be loaded,
// that open fails like a file that cannot be played, with the loader's reason as the text.
//
// Opening is asynchronous: open() hands the file to mpv and returns at once; opened()
// follows when the file has loaded, or failed() when it cannot be played. A seek or
// play asked for while the file still loads is carried out as soon as it has loaded, so
// open(), seek(), play() in a row start the file at the seek position.
//
// failed() reports, once per open, a file that cannot be opened or played (missing,
// unreadable, not a media file, no sound device) with mpv's error text, or with
// "libmpv konnte nicht geladen werden: ..." when there is no usable libmpv.
//
// trackEnded() is the completion notification: it comes only when the file opened last
// has played to its end. Pausing, closing, opening another file and errors never send it.
//
// mpv's events are handled on the thread of this object (the user-interface thread): mpv
// wakes it through a queued call, and the pending events are then taken without waiting.
// Receivers of the signals may call any method and may run an event loop of their own (a
// modal message box), but must not delete the player (use deleteLater()).
class MediaPlayer : public QObject {
    Q_OBJECT

public:
    explicit MediaPlayer(MediaPlayerOptions options = {}, QObject* parent = nullptr);
    ~MediaPlayer() override;

    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Opens `fileName` (mpv picks the decoder from its content) ready to play from its
    // start; a file still open is closed first. Mode Stopped, or NotOpen when mpv refused
    // the file at once (failed() then follows from the event loop).
    void open(const QString& fileName);
    // Moves to `milliseconds` from the start of the opened file; nothing when none is.
    void seek(std::int64_t milliseconds);
    void play();
    // Only a playing file can be paused.
    void pause();
    void close();

    // Milliseconds from the start of the opened file; 0 when no file is open.
    std::int64_t position() const;
    MediaMode mode() const { return mode_; }
    // The file last opened, empty after close.
    const QString& fileName() const { return fileName_; }

signals:
    // The file has loaded; it is still paused, at its start position.
    void opened(const QString& fileName);
    // The file opened last has played to its end. Mode NotOpen.
    void trackEnded(const QString& fileName);
    // The file cannot be opened or played; `errorText` is mpv's. Once per open. NotOpen.
    void failed(const QString& fileName, const QString& errorText);

private:
    static void wakeUp(void* player);
    // Loads libmpv and starts the player core if not done yet. Empty when the core runs,
    // else why it cannot.
    QString ensureHandle();
    void destroyHandle();
    // open() on the running core, or on a new one when none runs.
    void openOnCore(const QString& fileName);
    // The core has quit: forgets it, and opens again a file it never began.
    void coreQuit();
    QString errorText(int error) const;
    void drainEvents();
    void beforeLoad(std::uint64_t hookId);
    void fileLoaded();
    void fileEnded(std::int64_t entryId, int reason, int error);
    void failLater(const QString& text);
    void forgetFile();
    void setPaused(bool paused);
    void seekNow(std::int64_t milliseconds);

    const MediaPlayerOptions options_;
    std::unique_ptr<MpvLibrary> mpv_; // loaded at the first open
    mpv_handle* handle_ = nullptr;
    std::atomic<bool> drainQueued_{false};

    QString fileName_;
    MediaMode mode_ = MediaMode::NotOpen;
    std::int64_t entryId_ = 0;        // mpv's playlist entry of the open file, 0 for none
    std::int64_t startedEntryId_ = 0; // the entry mpv began loading last
    bool loaded_ = false;
    bool restarted_ = false;                  // mpv plays (or is paused) at startMs_ or later
    std::int64_t startMs_ = 0;                // where the file begins, or the last seek target
    std::optional<std::int64_t> pendingSeek_; // a seek not yet handed to mpv
    bool reopened_ = false; // the open file has been handed to a new core once already
};

} // namespace rovan
