#pragma once

#include <QObject>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct ca_context;

namespace rovan {

// Plays the default event sound once: the speed warning's beep.
class Beeper {
public:
    virtual ~Beeper() = default;
    // Returns at once; the sound plays on its own.
    virtual void beep() = 0;
};

// One play of the sound theme's "bell" event through libcanberra, or of its "message" event
// when the theme has no bell. For one thread only: the beeper's sound thread.
class CanberraSound {
public:
    // `driver` names libcanberra's output driver ("pulse", "alsa", ...); empty lets it choose.
    explicit CanberraSound(std::string driver = {});
    ~CanberraSound();
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    // False when nothing could be played (no sound system or device, no sound file). A
    // context that failed is dropped, so a sound system that starts later is found then.
    bool play();

private:
    bool open();
    void close();

    std::string driver_;
    ca_context* context_ = nullptr;
};

// The program's beeper. The sound is played through libcanberra on a thread of its own, so a
// slow or absent sound server never holds up the caller (the user-interface thread). When
// it cannot be played, that is said once, and from then on every beep goes to the fallback
// (QApplication::beep()) without asking the sound system again; the fallback runs on the
// thread that made the beeper, through its event loop. A beep asked for while the previous
// one is still being started is merged with the next play.
class SystemBeeper : public QObject, public Beeper {
public:
    struct Options {
        // Plays the sound once on the sound thread; false when it failed. Empty: CanberraSound.
        std::function<bool()> play;
        // Runs when a play failed. Empty: QApplication::beep().
        std::function<void()> fallback;
        // Where the first failure is reported.
        std::FILE* messages = stderr;
    };

    SystemBeeper();
    explicit SystemBeeper(Options options);
    // Waits for a play in progress, then ends the sound thread.
    ~SystemBeeper() override;
    SystemBeeper(const SystemBeeper&) = delete;
    SystemBeeper& operator=(const SystemBeeper&) = delete;

    void beep() override;

private:
    void run();

    std::function<bool()> play_;
    std::function<void()> fallback_;
    std::FILE* messages_;
    bool soundFailed_ = false; // the sound thread's own: the sound system is no longer asked
    std::mutex mutex_;
    std::condition_variable wake_;
    bool pending_ = false;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace rovan
