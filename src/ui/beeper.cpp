#include "ui/beeper.h"

#include <QApplication>
#include <canberra.h>

namespace rovan {

namespace {

// Event ids of the freedesktop sound theme: the terminal bell, else a plain notification.
constexpr const char* kBellEvent = "bell";
constexpr const char* kMessageEvent = "message";

void systemBeep() {
    // QApplication::beep() needs the platform of a QApplication.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QApplication::beep();
    }
}

} // namespace

CanberraSound::CanberraSound(std::string driver) : driver_(std::move(driver)) {}

CanberraSound::~CanberraSound() {
    close();
}

bool CanberraSound::open() {
    if (ca_context_create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return false;
    }
    const bool ready =
        (driver_.empty() || ca_context_set_driver(context_, driver_.c_str()) == CA_SUCCESS) &&
        ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "ROVAN", nullptr) ==
            CA_SUCCESS &&
        ca_context_open(context_) == CA_SUCCESS;
    if (!ready) {
        close();
    }
    return ready;
}

void CanberraSound::close() {
    if (context_ != nullptr) {
        ca_context_destroy(context_);
        context_ = nullptr;
    }
}

bool CanberraSound::play() {
    if (context_ == nullptr && !open()) {
        return false;
    }
    const auto playEvent = [this](const char* event) {
        return ca_context_play(context_, 0, CA_PROP_EVENT_ID, event, CA_PROP_EVENT_DESCRIPTION,
                               "Tempomat", nullptr);
    };
    int result = playEvent(kBellEvent);
    if (result == CA_ERROR_NOTFOUND) {
        result = playEvent(kMessageEvent);
    }
    if (result == CA_SUCCESS) {
        return true;
    }
    // A missing sound file is the theme's matter; anything else may be a lost connection.
    if (result != CA_ERROR_NOTFOUND) {
        close();
    }
    return false;
}

SystemBeeper::SystemBeeper() : SystemBeeper(Options{}) {}

SystemBeeper::SystemBeeper(Options options)
    : play_(std::move(options.play)), fallback_(std::move(options.fallback)),
      messages_(options.messages) {
    if (!fallback_) {
        fallback_ = systemBeep;
    }
    thread_ = std::thread([this] { run(); });
}

SystemBeeper::~SystemBeeper() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SystemBeeper::beep() {
    {
        const std::lock_guard lock(mutex_);
        pending_ = true;
    }
    wake_.notify_one();
}

void SystemBeeper::run() {
    // Without a player given, canberra is used on this thread only, from here.
    CanberraSound canberra;
    const std::function<bool()> play = play_ ? play_ : [&canberra] { return canberra.play(); };
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || quit_; });
        if (quit_) {
            return;
        }
        pending_ = false;
        lock.unlock();
        if (soundFailed_ || !play()) {
            if (!soundFailed_) {
                soundFailed_ = true;
                std::fprintf(messages_, "rovan: the warning beep cannot be played through the "
                                        "sound system; the display's bell sounds instead\n");
            }
            // Queued to this object's thread; dropped if the beeper is gone by then.
            QMetaObject::invokeMethod(
                this, [this] { fallback_(); }, Qt::QueuedConnection);
        }
        lock.lock();
    }
}

} // namespace rovan
