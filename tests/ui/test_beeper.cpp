// The program's beeper: the sound is started off the caller's thread, beeps asked for while
// one is being started are merged, a failed play falls back on the caller's thread, and
// libcanberra without a usable driver reports the failure.
#include "ui/beeper.h"

#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace rovan {
namespace {

// A sound that takes as long as the test wants: each play waits until released.
class HeldSound {
public:
    bool play() {
        std::unique_lock lock(mutex_);
        ++started_;
        player_ = std::this_thread::get_id();
        changed_.notify_all();
        // Bounded, so that a beeper that plays on the caller's thread fails instead of hanging.
        releasedInTime_ = changed_.wait_for(lock, std::chrono::seconds(20), [this] {
            return released_ > 0;
        }) && releasedInTime_;
        if (released_ > 0) {
            --released_;
        }
        return result_;
    }
    void release(int plays = 1) {
        const std::lock_guard lock(mutex_);
        released_ += plays;
        changed_.notify_all();
    }
    bool waitForStarted(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return started_ >= count; });
    }
    int started() {
        const std::lock_guard lock(mutex_);
        return started_;
    }
    std::thread::id player() {
        const std::lock_guard lock(mutex_);
        return player_;
    }
    bool releasedInTime() {
        const std::lock_guard lock(mutex_);
        return releasedInTime_;
    }
    void setResult(bool result) { result_ = result; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;
    int released_ = 0;
    bool releasedInTime_ = true;
    bool result_ = true;
    std::thread::id player_;
};

TEST(SystemBeeper, PlaysOffTheCallersThreadAndMergesBeepsWhilePlaying) {
    HeldSound sound;
    int fallbacks = 0;
    {
        SystemBeeper beeper({[&sound] { return sound.play(); }, [&fallbacks] { ++fallbacks; }});
        beeper.beep();
        ASSERT_TRUE(sound.waitForStarted(1));
        // The first play is still running: beep() came back all the same.
        EXPECT_NE(sound.player(), std::this_thread::get_id());
        beeper.beep();
        beeper.beep();
        beeper.beep();
        sound.release(); // the first play ends; the three beeps asked meanwhile make one
        ASSERT_TRUE(sound.waitForStarted(2));
        sound.release();
    } // waits for the second play
    EXPECT_TRUE(sound.releasedInTime());
    EXPECT_EQ(sound.started(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(fallbacks, 0);
}

// A car PC without a working sound device: said once, then the fallback at every beep
// without asking the sound system again (whose libraries print their own complaints).
TEST(SystemBeeper, AfterAFailedPlaySaysSoOnceAndFallsBackOnTheCallersThread) {
    std::atomic<int> plays = 0;
    int fallbacks = 0;
    std::thread::id fallbackThread;
    std::FILE* messages = std::tmpfile();
    ASSERT_NE(messages, nullptr);
    {
        SystemBeeper beeper({[&plays] {
                                 ++plays;
                                 return false;
                             },
                             [&] {
                                 ++fallbacks;
                                 fallbackThread = std::this_thread::get_id();
                             },
                             messages});
        beeper.beep();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fallbacks == 1; }, 20000));
        EXPECT_EQ(fallbackThread, std::this_thread::get_id());
        for (int expected = 2; expected <= 4; ++expected) {
            beeper.beep();
            ASSERT_TRUE(QTest::qWaitFor([&] { return fallbacks == expected; }, 20000));
        }
    }
    EXPECT_EQ(plays, 1);
    std::rewind(messages);
    char text[512] = {};
    const std::size_t length = std::fread(text, 1, sizeof text - 1, messages);
    std::fclose(messages);
    const std::string said(text, length);
    EXPECT_NE(said.find("warning beep"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line only: " << said;
}

TEST(SystemBeeper, AFallbackStillQueuedWhenTheBeeperGoesIsDropped) {
    std::atomic<int> plays = 0;
    int fallbacks = 0;
    {
        SystemBeeper beeper({[&plays] {
                                 ++plays;
                                 return false;
                             },
                             [&fallbacks] { ++fallbacks; }});
        beeper.beep();
        // Wait without running the event loop, which would deliver the fallback.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (plays == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(plays, 1);
    } // the sound thread has queued the fallback by the time it is joined
    QCoreApplication::processEvents();
    EXPECT_EQ(fallbacks, 0);
}

// Its sound thread waits for a beep; a beeper that never beeped must still end it, and
// without a sound. Made and ended on a thread of the test's own, so that a sound thread that
// never ends fails the test instead of hanging it.
TEST(SystemBeeper, GoesAwayWithoutEverHavingBeeped) {
    std::atomic<int> plays = 0;
    std::atomic<int> fallbacks = 0;
    std::promise<void> gone;
    std::future<void> ended = gone.get_future();
    std::thread owner([&plays, &fallbacks, gone = std::move(gone)]() mutable {
        {
            SystemBeeper beeper({[&plays] {
                                     ++plays;
                                     return true;
                                 },
                                 [&fallbacks] { ++fallbacks; }});
        }
        gone.set_value();
    });
    const bool endedInTime = ended.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (endedInTime) {
        owner.join();
    } else {
        owner.detach(); // still stuck in the beeper's destructor
    }
    ASSERT_TRUE(endedInTime) << "the sound thread never ended";
    QCoreApplication::processEvents();
    EXPECT_EQ(plays, 0);
    EXPECT_EQ(fallbacks, 0);
}

TEST(CanberraSound, WithoutAUsableDriverNothingPlays) {
    CanberraSound sound("no-such-driver");
    EXPECT_FALSE(sound.play());
    EXPECT_FALSE(sound.play()); // tried again, not stuck on a broken context
}

} // namespace
} // namespace rovan
