#include "media/media_player.h"
#include "media/mpv_library.h"
#include "qt_printers.h"
#include "media_fixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>

using rovan::MediaMode;
using rovan::MediaPlayer;
using rovan::MpvLibrary;
using rovan::test::kPatience;
using rovan::test::silentOutput;
using rovan::test::writeBytes;
using rovan::test::writeWav;

namespace {

class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        writeWav(shortWav, 400);
        writeWav(longWav, 3000);
    }

    // Waits until the file plays audibly (its position has moved).
    bool waitUntilRunning() {
        return QTest::qWaitFor([this] { return player.position() > 0; }, kPatience);
    }

    QTemporaryDir dir;
    QString shortWav = dir.filePath(QStringLiteral("short.wav"));
    QString longWav = dir.filePath(QStringLiteral("long.wav"));
    MediaPlayer player{silentOutput()};
    QSignalSpy opened{&player, &MediaPlayer::opened};
    QSignalSpy ended{&player, &MediaPlayer::trackEnded};
    QSignalSpy failed{&player, &MediaPlayer::failed};
};

TEST_F(MediaPlayerTest, PlaysAFileToItsEndAndSaysSoOnce) {
    EXPECT_EQ(player.mode(), MediaMode::NotOpen);
    player.open(shortWav);
    EXPECT_EQ(player.mode(), MediaMode::Stopped);
    player.play();
    EXPECT_EQ(player.mode(), MediaMode::Playing);

    ASSERT_TRUE(QTest::qWaitFor([this] { return ended.count() > 0; }, kPatience));
    EXPECT_EQ(ended.at(0).at(0).toString(), shortWav);
    EXPECT_EQ(player.mode(), MediaMode::NotOpen);
    EXPECT_EQ(player.position(), 0);
    QTest::qWait(300); // a second notification would have come by now
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(MediaPlayerTest, StartsAtASeekGivenBeforePlay) {
    struct Row {
        std::optional<std::int64_t> seek;
        std::int64_t start;
    };
    for (const Row& row : {Row{std::nullopt, 0}, Row{1500, 1500}}) {
        SCOPED_TRACE(row.start);
        opened.clear();
        std::int64_t atOpen = -1;
        const auto connection =
            QObject::connect(&player, &MediaPlayer::opened, [&] { atOpen = player.position(); });
        player.open(longWav);
        if (row.seek)
            player.seek(*row.seek);
        player.play();
        EXPECT_EQ(player.position(), row.start) << "while the file loads";

        ASSERT_TRUE(QTest::qWaitFor([this] { return opened.count() > 0; }, kPatience));
        QObject::disconnect(connection);
        EXPECT_NEAR(atOpen, row.start, 20);
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.position() > row.start + 100; }, kPatience))
            << "plays on from there";
        player.close();
    }
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(MediaPlayerTest, PauseAndCloseNeverSignalTheEnd) {
    struct Row {
        const char* name;
        void (MediaPlayer::*action)();
        MediaMode mode;
    };
    for (const Row& row : {Row{"pause", &MediaPlayer::pause, MediaMode::Paused},
                           Row{"close", &MediaPlayer::close, MediaMode::NotOpen}}) {
        SCOPED_TRACE(row.name);
        player.open(longWav);
        player.play();
        ASSERT_TRUE(waitUntilRunning());
        (player.*row.action)();
        EXPECT_EQ(player.mode(), row.mode);
        const std::int64_t stoppedAt = player.position();

        QTest::qWait(3500); // longer than the whole file
        EXPECT_EQ(ended.count(), 0);
        EXPECT_EQ(failed.count(), 0);
        EXPECT_EQ(player.mode(), row.mode);
        // mpv may still count the sound it had queued; a playing file would be seconds on.
        EXPECT_LT(player.position() - stoppedAt, 1000) << "does not move on";
    }
}

TEST_F(MediaPlayerTest, OpeningAnotherFileEndsOnlyThatOne) {
    player.open(longWav);
    player.play();
    ASSERT_TRUE(waitUntilRunning());
    player.open(shortWav);
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([this] { return ended.count() > 0; }, kPatience));
    QTest::qWait(300);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.at(0).at(0).toString(), shortWav);
}

TEST_F(MediaPlayerTest, AFileThatCannotBePlayedIsReportedOnceWithMpvsText) {
    const QString textWav = dir.filePath(QStringLiteral("notes.wav"));
    writeBytes(textWav, "Dies ist kein Klang.\r\nNur Text.\r\n");
    const QString folder = dir.filePath(QStringLiteral("folder.wav"));
    ASSERT_TRUE(QDir().mkdir(folder));
    writeWav(QDir(folder).filePath(QStringLiteral("inner.wav")), 400);
    const QString locked = dir.filePath(QStringLiteral("locked.wav"));
    writeWav(locked, 400);
    QFile::setPermissions(locked, QFileDevice::Permissions());
    const bool lockWorks = !QFile(locked).open(QIODevice::ReadOnly); // not for root

    struct Row {
        const char* name;
        QString path;
    };
    QList<Row> rows = {
        {"missing", dir.filePath(QStringLiteral("missing.wav"))},
        {"text named .wav", textWav},
        {"folder", folder},
        {"empty name", QString()},
    };
    if (lockWorks)
        rows.append({"no permission", locked});

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        failed.clear();
        player.open(row.path);
        player.play();
        ASSERT_TRUE(QTest::qWaitFor([this] { return failed.count() > 0; }, kPatience));
        QTest::qWait(300); // a second report would have come by now
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), row.path);
        const QString text = failed.at(0).at(1).toString();
        EXPECT_FALSE(text.isEmpty());
        EXPECT_NE(text, QStringLiteral("success"));
        EXPECT_EQ(player.mode(), MediaMode::NotOpen);
    }
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(ended.count(), 0);

    player.open(shortWav); // and the player still works
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([this] { return ended.count() > 0; }, kPatience));
    EXPECT_EQ(failed.count(), 1);
}

TEST(MediaPlayerLifetime, StartsUnderALocaleWithItsOwnNumberFormat) {
    // libmpv refuses to start unless the C library formats numbers the plain "C" way; the
    // application object sets the user's locale, which in Germany has a decimal comma.
    if (std::setlocale(LC_NUMERIC, "C.UTF-8") == nullptr)
        GTEST_SKIP() << "no C.UTF-8 locale here";
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("a.wav"));
    writeWav(wav, 300);
    MediaPlayer player(silentOutput());
    QSignalSpy ended(&player, &MediaPlayer::trackEnded);
    QSignalSpy failed(&player, &MediaPlayer::failed);
    player.open(wav);
    player.play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended.count() + failed.count() > 0; }, kPatience));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    std::setlocale(LC_NUMERIC, "C");
}

// mpv's core quits when its video window is closed; without idle mode it also quits after
// each file, which shows the same path without a window.
rovan::MediaPlayerOptions coreQuittingAfterEachFile() {
    rovan::MediaPlayerOptions options = silentOutput();
    options.mpvOptions.append({QStringLiteral("idle"), QStringLiteral("no")});
    return options;
}

TEST(MediaPlayerLifetime, ACoreThatQuitsIsReplacedAtTheNextOpen) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("a.wav"));
    writeWav(wav, 300);
    MediaPlayer player(coreQuittingAfterEachFile());
    QSignalSpy ended(&player, &MediaPlayer::trackEnded);
    QSignalSpy failed(&player, &MediaPlayer::failed);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        player.open(wav);
        player.play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == round; }, kPatience));
        QTest::qWait(300); // the core's quit arrives after the end of the file
        EXPECT_EQ(player.mode(), MediaMode::NotOpen);
        EXPECT_EQ(player.position(), 0);
        player.pause(); // nothing open: nothing to do, nothing breaks
        player.close();
    }
    EXPECT_EQ(failed.count(), 0);
}

TEST(MediaPlayerLifetime, AFileOpenedWhileTheCoreQuitsPlaysOnANewCore) {
    // The next track is opened the moment the last one ends, as the playlist does; here the
    // core quits after each file (no idle mode), so the open can reach a core that is on its
    // way out. The track must still play to its end, every time.
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("a.wav"));
    writeWav(wav, 200);
    MediaPlayer player(coreQuittingAfterEachFile());
    QSignalSpy failed(&player, &MediaPlayer::failed);
    constexpr int kTracks = 4;
    int ended = 0;
    QObject::connect(&player, &MediaPlayer::trackEnded, [&] {
        if (++ended < kTracks) {
            player.open(wav);
            player.play();
        }
    });
    player.open(wav);
    player.play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended == kTracks; }, kPatience)) << ended;
    EXPECT_EQ(failed.count(), 0);
}

TEST(MediaPlayerLifetime, ADeletedPlayerStopsAndLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("a.wav"));
    writeWav(wav, 3000);
    auto player = std::make_unique<MediaPlayer>(silentOutput());
    player->open(wav);
    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->position() > 0; }, kPatience));
    player.reset();    // must return while the file plays
    QTest::qWait(200); // wake-ups queued before the deletion must not reach it
}

bool libmpvLoaded() {
    const QByteArray name = QFile::encodeName(MpvLibrary::defaultName());
    return ::dlopen(name.constData(), RTLD_NOW | RTLD_NOLOAD) != nullptr;
}

TEST(MediaPlayerLifetime, LibmpvIsLoadedOnlyWhenTheFirstFileIsOpened) {
    // In a fresh process (other tests here have loaded libmpv already): a player that never
    // plays costs neither libmpv's libraries nor a player core.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            MediaPlayer player(silentOutput());
            QTemporaryDir dir;
            const QString wav = dir.filePath(QStringLiteral("a.wav"));
            writeWav(wav, 300);
            QCoreApplication::processEvents();
            if (libmpvLoaded())
                std::_Exit(1);
            QSignalSpy opened(&player, &MediaPlayer::opened);
            player.open(wav);
            if (!QTest::qWaitFor([&] { return opened.count() > 0; }, kPatience))
                std::_Exit(2);
            std::_Exit(libmpvLoaded() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MediaPlayerLifetime, WithoutLibmpvEachOpenFailsWithTheLoadersReason) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("a.wav"));
    writeWav(wav, 300);
    auto options = silentOutput();
    options.library = QStringLiteral("libmpv-fehlt.so.9");
    MediaPlayer player(options);
    QSignalSpy opened(&player, &MediaPlayer::opened);
    QSignalSpy ended(&player, &MediaPlayer::trackEnded);
    QSignalSpy failed(&player, &MediaPlayer::failed);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        player.open(wav);
        EXPECT_EQ(player.mode(), MediaMode::NotOpen);
        player.seek(500);
        player.play();
        EXPECT_EQ(player.mode(), MediaMode::NotOpen);
        EXPECT_EQ(player.position(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return failed.count() == round; }, kPatience));
        EXPECT_EQ(failed.last().at(0).toString(), wav);
        const QString text = failed.last().at(1).toString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("libmpv konnte nicht geladen werden: ")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("libmpv-fehlt.so.9"))) << text.toStdString();
    }
    QTest::qWait(300);
    EXPECT_EQ(failed.count(), 2);
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(ended.count(), 0);
    player.close(); // nothing loaded, nothing to stop
}

} // namespace
