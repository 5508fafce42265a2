#include "media/media_player.h"

#include "media/mpv_library.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <clocale>
#include <cmath>

namespace rovan {

namespace {

// Reply tag of the hook that runs before mpv opens a file; the start position of the
// file is set there, so that the file begins at that position and no sound from its
// beginning is heard first.
constexpr std::uint64_t kOnLoadHook = 1;

QByteArray secondsText(std::int64_t milliseconds) {
    // mpv reads "12.345" whatever the user's locale.
    return QByteArray::number(static_cast<double>(milliseconds) / 1000.0, 'f', 3);
}

std::int64_t entryIdOf(const mpv_node& result) {
    if (result.format != MPV_FORMAT_NODE_MAP)
        return 0;
    const mpv_node_list* map = result.u.list;
    for (int i = 0; i < map->num; ++i) {
        if (qstrcmp(map->keys[i], "playlist_entry_id") == 0 &&
            map->values[i].format == MPV_FORMAT_INT64)
            return map->values[i].u.int64;
    }
    return 0;
}

} // namespace

MediaPlayer::MediaPlayer(MediaPlayerOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {}

MediaPlayer::~MediaPlayer() {
    destroyHandle();
}

void MediaPlayer::wakeUp(void* player) {
    // Runs on one of mpv's threads: only queue the call, and only once until it has run.
    auto* self = static_cast<MediaPlayer*>(player);
    if (!self->drainQueued_.exchange(true))
        QMetaObject::invokeMethod(self, &MediaPlayer::drainEvents, Qt::QueuedConnection);
}

QString MediaPlayer::errorText(int error) const {
    return QString::fromUtf8(mpv_->errorString(error));
}

QString MediaPlayer::ensureHandle() {
    if (handle_ != nullptr)
        return {};
    if (mpv_ == nullptr) {
        QString failure;
        mpv_ = MpvLibrary::load(options_.library, failure);
        if (mpv_ == nullptr)
            return failure;
    }
    // libmpv reads and writes numbers with the C library and refuses to start unless the
    // C library's number format is the plain "C" one; the application object has set
    // the user's locale (with a decimal comma in Germany).
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* handle = mpv_->create();
    if (handle == nullptr)
        return errorText(MPV_ERROR_NOMEM);

    QList<std::pair<QByteArray, QByteArray>> settings = {
        {"idle", "yes"},                  // stay alive between files
        {"config", "no"},                 // no mpv.conf or input.conf of the user,
        {"load-scripts", "no"},           // and none of the user's scripts
        {"input-default-bindings", "no"}, // keys in a video window do nothing
        {"audio-display", "no"},          // no window for a song's cover picture
        {"ytdl", "no"},                   // local files only
    };
    if (options_.audioOutput != QLatin1String("auto"))
        settings.append({"ao", options_.audioOutput.toUtf8()});
    if (!options_.videoOutput.isEmpty())
        settings.append({"vo", options_.videoOutput.toUtf8()});
    for (const auto& [name, value] : options_.mpvOptions)
        settings.append({name.toUtf8(), value.toUtf8()});

    int status = 0;
    for (const auto& [name, value] : settings) {
        status = mpv_->setOptionString(handle, name.constData(), value.constData());
        if (status < 0)
            break;
    }
    if (status >= 0)
        status = mpv_->initialize(handle);
    if (status >= 0)
        status = mpv_->hookAdd(handle, kOnLoadHook, "on_load", 0);
    if (status < 0) {
        mpv_->terminateDestroy(handle);
        return errorText(status);
    }
    handle_ = handle;
    mpv_->setWakeupCallback(handle_, &MediaPlayer::wakeUp, this);
    return {};
}

void MediaPlayer::destroyHandle() {
    if (handle_ == nullptr)
        return;
    // After this returns no wake-up runs any more; queued drains die with this object.
    mpv_->setWakeupCallback(handle_, nullptr, nullptr);
    mpv_->terminateDestroy(handle_);
    handle_ = nullptr;
    startedEntryId_ = 0; // entries are counted anew by the next core
}

void MediaPlayer::open(const QString& fileName) {
    reopened_ = false;
    openOnCore(fileName);
}

void MediaPlayer::openOnCore(const QString& fileName) {
    forgetFile();
    fileName_ = fileName;
    if (const QString failure = ensureHandle(); !failure.isEmpty()) {
        failLater(failure);
        return;
    }
    // A file opens paused; play() lets it run once it has loaded.
    setPaused(true);

    // An absolute path, so that mpv never takes a name for a protocol ("x://") or for
    // standard input ("-").
    const QByteArray path = fileName.isEmpty()
                                ? QByteArray()
                                : QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    const char* args[] = {"loadfile", path.constData(), "replace", nullptr};
    mpv_node result{};
    const int loaded = mpv_->commandRet(handle_, args, &result);
    if (loaded < 0) {
        failLater(errorText(loaded));
        return;
    }
    entryId_ = entryIdOf(result); // given by libmpv since client API 1.109
    mpv_->freeNodeContents(&result);
    mode_ = MediaMode::Stopped;
}

void MediaPlayer::seek(std::int64_t milliseconds) {
    if (mode_ == MediaMode::NotOpen)
        return;
    milliseconds = std::max<std::int64_t>(milliseconds, 0);
    if (loaded_)
        seekNow(milliseconds);
    else
        pendingSeek_ = milliseconds;
}

void MediaPlayer::play() {
    if (mode_ == MediaMode::NotOpen)
        return;
    mode_ = MediaMode::Playing;
    if (loaded_)
        setPaused(false);
}

void MediaPlayer::pause() {
    if (mode_ != MediaMode::Playing)
        return;
    mode_ = MediaMode::Paused;
    setPaused(true);
}

void MediaPlayer::close() {
    if (handle_ != nullptr && entryId_ != 0) {
        const char* args[] = {"stop", nullptr};
        mpv_->command(handle_, args);
    }
    forgetFile();
    fileName_.clear();
}

std::int64_t MediaPlayer::position() const {
    if (mode_ == MediaMode::NotOpen || handle_ == nullptr)
        return 0;
    // Until mpv has begun playing at the start or seek position, its own reading may still
    // lag behind it (by the sound queued before), so the target is the truer answer.
    if (!restarted_)
        return pendingSeek_.value_or(startMs_);
    double seconds = 0;
    if (mpv_->getProperty(handle_, "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0 ||
        !std::isfinite(seconds) || seconds < 0)
        return 0;
    return std::llround(seconds * 1000.0);
}

void MediaPlayer::drainEvents() {
    drainQueued_.store(false);
    while (handle_ != nullptr) {
        const mpv_event* event = mpv_->waitEvent(handle_, 0);
        switch (event->event_id) {
        case MPV_EVENT_NONE:
            return;
        case MPV_EVENT_START_FILE:
            startedEntryId_ = static_cast<mpv_event_start_file*>(event->data)->playlist_entry_id;
            break;
        case MPV_EVENT_HOOK:
            beforeLoad(static_cast<mpv_event_hook*>(event->data)->id);
            break;
        case MPV_EVENT_FILE_LOADED:
            fileLoaded();
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            restarted_ = loaded_;
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            fileEnded(end->playlist_entry_id, end->reason, end->error);
            break;
        }
        case MPV_EVENT_SHUTDOWN:
            // The player core has quit (its video window was closed, say): nothing plays
            // any more. A new core is started by the next open().
            coreQuit();
            break;
        default:
            break;
        }
    }
}

void MediaPlayer::coreQuit() {
    // A file opened while the core was already on its way out never began loading there:
    // it goes to a new core, once, as it was asked for (paused or playing, and where).
    const bool neverBegun = entryId_ != 0 && startedEntryId_ != entryId_ && !reopened_;
    const QString file = fileName_;
    const MediaMode mode = mode_;
    const std::optional<std::int64_t> seekTo = pendingSeek_;
    destroyHandle();
    forgetFile();
    if (!neverBegun)
        return;
    reopened_ = true;
    openOnCore(file);
    if (seekTo)
        seek(*seekTo);
    if (mode == MediaMode::Playing)
        play();
}

void MediaPlayer::beforeLoad(std::uint64_t hookId) {
    if (entryId_ != 0 && startedEntryId_ == entryId_ && pendingSeek_) {
        const QByteArray start = secondsText(*pendingSeek_);
        mpv_->setPropertyString(handle_, "file-local-options/start", start.constData());
        startMs_ = *pendingSeek_;
        pendingSeek_.reset();
    }
    // mpv waits for this before it goes on loading, whoever the file is for.
    mpv_->hookContinue(handle_, hookId);
}

void MediaPlayer::fileLoaded() {
    if (entryId_ == 0 || startedEntryId_ != entryId_)
        return;
    loaded_ = true;
    if (pendingSeek_) {
        seekNow(*pendingSeek_);
        pendingSeek_.reset();
    }
    const std::int64_t entry = entryId_;
    emit opened(fileName_);
    // A receiver may have paused, closed or replaced the file meanwhile.
    if (entryId_ == entry && mode_ == MediaMode::Playing)
        setPaused(false);
}

void MediaPlayer::fileEnded(std::int64_t entryId, int reason, int error) {
    if (entryId_ == 0 || entryId != entryId_)
        return; // a file replaced or closed before, or one mpv found inside a playlist
    const QString file = fileName_;
    forgetFile();
    switch (reason) {
    case MPV_END_FILE_REASON_EOF:
        emit trackEnded(file);
        break;
    case MPV_END_FILE_REASON_ERROR:
        emit failed(file, errorText(error));
        break;
    case MPV_END_FILE_REASON_REDIRECT: {
        // A playlist or a folder: mpv would go on with the entries it found in it, out of
        // the program's control. It counts as a file that cannot be played.
        const char* args[] = {"stop", nullptr};
        mpv_->command(handle_, args);
        emit failed(file, errorText(MPV_ERROR_UNKNOWN_FORMAT));
        break;
    }
    default: // stopped or quit: not the end of the track
        break;
    }
}

void MediaPlayer::failLater(const QString& text) {
    forgetFile();
    QMetaObject::invokeMethod(
        this, [this, file = fileName_, text] { emit failed(file, text); }, Qt::QueuedConnection);
}

void MediaPlayer::forgetFile() {
    mode_ = MediaMode::NotOpen;
    entryId_ = 0;
    loaded_ = false;
    restarted_ = false;
    startMs_ = 0;
    pendingSeek_.reset();
}

void MediaPlayer::setPaused(bool paused) {
    if (handle_ == nullptr)
        return;
    int flag = paused ? 1 : 0;
    mpv_->setProperty(handle_, "pause", MPV_FORMAT_FLAG, &flag);
}

void MediaPlayer::seekNow(std::int64_t milliseconds) {
    startMs_ = milliseconds;
    restarted_ = false;
    if (handle_ == nullptr)
        return;
    const QByteArray seconds = secondsText(milliseconds);
    const char* args[] = {"seek", seconds.constData(), "absolute+exact", nullptr};
    mpv_->command(handle_, args);
}

} // namespace rovan
