#include "files/line_list.h"
#include "media/media_player.h"
#include "media/playlist_controller.h"
#include "media/playlist_editor.h"
#include "media_fixture.h"
#include "qt_printers.h"

#include <QDir>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using rovan::LineList;
using rovan::MediaMode;
using rovan::MediaPlayer;
using rovan::MediaPlayerOptions;
using rovan::PlaylistController;
using rovan::test::kPatience;
using rovan::test::listFileText;
using rovan::test::readFile;
using rovan::test::silentOutput;
using rovan::test::writeBytes;
using rovan::test::writeWav;

namespace {

// The list and its file as the change handler saw them after one change.
struct Change {
    QStringList lines;
    QByteArray file;
};

// What the program holds between a start and a close: the playlist loaded from its file,
// the player and the playlist logic, with recorders on them.
struct Session {
    explicit Session(const QString& listFile, MediaPlayerOptions options = silentOutput())
        : list(listFile), player(std::move(options)) {
        loaded = list.load().ok;
        list.setChangeHandler([this] {
            changes.append({list.lines(), readFile(list.filePath())});
        });
    }

    QStringList played() const {
        QStringList files;
        for (const QList<QVariant>& args : opened)
            files.append(args.at(0).toString());
        return files;
    }

    LineList list;
    bool loaded = false;
    MediaPlayer player;
    PlaylistController controller{list, player};
    QList<Change> changes;
    QSignalSpy opened{&player, &MediaPlayer::opened};
    QSignalSpy ended{&player, &MediaPlayer::trackEnded};
    QSignalSpy failed{&controller, &PlaylistController::playbackFailed};
    QSignalSpy writeFailed{&controller, &PlaylistController::listWriteFailed};
    QSignalSpy nothingPlayable{&controller, &PlaylistController::nothingPlayable};
};

// A real mpv core whose sound output cannot start, as on a car PC without a sound device or
// before its sound server runs: every track fails, whatever it holds.
MediaPlayerOptions noSoundDevice(const QString& folder) {
    MediaPlayerOptions options = silentOutput();
    options.audioOutput = QStringLiteral("pcm");
    options.mpvOptions = {
        {QStringLiteral("ao-pcm-file"), folder + QStringLiteral("/no/such/folder/sound.wav")}};
    return options;
}

class Playlist : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString wav(const QString& name, int milliseconds) {
        const QString path = dir.filePath(name);
        writeWav(path, milliseconds);
        return path;
    }

    // Program start with this "liste.txt".
    Session& start(const QStringList& lines, MediaPlayerOptions options = silentOutput()) {
        writeBytes(listFile, listFileText(lines));
        return restart(std::move(options));
    }
    // Program close and start again on the same files.
    Session& restart(MediaPlayerOptions options = silentOutput()) {
        session.reset();
        session = std::make_unique<Session>(listFile, std::move(options));
        return *session;
    }

    QTemporaryDir dir;
    QString listFile = dir.filePath(QStringLiteral("liste.txt"));
    std::unique_ptr<Session> session;
};

TEST_F(Playlist, ThreeFilesPlayInOrderAndLeaveTheListOneByOne) {
    const QStringList files = {wav("a.wav", 400), wav("b.wav", 400), wav("c.wav", 400)};
    Session& s = start(files);
    ASSERT_EQ(s.list.lines(), files);
    s.controller.setLastMediaFile(QStringLiteral("/from/the/settings.mp3"));
    QStringList lastAtEachStart;
    QObject recorder;
    QObject::connect(&s.player, &MediaPlayer::opened, &recorder,
                     [&] { lastAtEachStart.append(s.controller.lastMediaFile()); });

    s.controller.playFrom(QStringLiteral("0"));
    EXPECT_TRUE(s.controller.isSampling());
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.ended.count() == 3; }, kPatience));

    EXPECT_EQ(s.played(), files);
    // The first track was started by playFrom, the others by the advance.
    EXPECT_EQ(lastAtEachStart,
              QStringList({QStringLiteral("/from/the/settings.mp3"), files[1], files[2]}));
    const QList<QStringList> expected = {{files[1], files[2]}, {files[2]}, {}};
    ASSERT_EQ(s.changes.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.changes[i].lines, expected[i]);
        EXPECT_EQ(s.changes[i].file, listFileText(expected[i]));
    }
    EXPECT_EQ(readFile(listFile), QByteArray());
    EXPECT_EQ(s.controller.lastMediaFile(), files[2]);
    EXPECT_EQ(s.controller.resumePosition(), QStringLiteral("0"));
    EXPECT_FALSE(s.controller.isSampling());
    EXPECT_EQ(s.player.mode(), MediaMode::NotOpen);
    EXPECT_EQ(s.failed.count(), 0);
    EXPECT_EQ(s.writeFailed.count(), 0);
}

TEST_F(Playlist, LoopPutsEachFinishedTrackBackAtTheEnd) {
    const QString a = wav("a.wav", 300);
    const QString b = wav("b.wav", 300);
    struct Row {
        const char* name;
        QStringList files;
        QStringList playOrder;
        QList<QStringList> changes; // two per finished track: appended, then removed
    };
    const Row rows[] = {
        {"one file", {a}, {a, a, a}, {{a, a}, {a}, {a, a}, {a}, {a, a}, {a}}},
        {"two files", {a, b}, {a, b, a}, {{a, b, a}, {b, a}, {b, a, b}, {a, b}, {a, b, a}, {b, a}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session& s = start(row.files);
        s.controller.setLoopPlaylist(true);
        s.controller.playFrom(QStringLiteral("0"));
        const int tracks = int(row.playOrder.size());
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.ended.count() >= tracks; }, kPatience));

        EXPECT_EQ(s.played().mid(0, tracks), row.playOrder);
        ASSERT_GE(s.changes.size(), row.changes.size());
        for (qsizetype i = 0; i < row.changes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(s.changes[i].lines, row.changes[i]);
            EXPECT_EQ(s.changes[i].file, listFileText(row.changes[i]));
        }
        EXPECT_EQ(s.failed.count(), 0);
    }
}

TEST_F(Playlist, ARestartResumesTheTrackAtTheSampledPosition) {
    const QString track = wav("long.wav", 6000);
    const QString next = wav("next.wav", 300);
    Session& first = start({track, next});
    first.controller.playFrom(first.controller.resumePosition()); // "0": from the beginning
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return first.controller.resumePosition().toLongLong() >= 1000; }, kPatience))
        << "the position is sampled while the track plays";
    const QString sampled = first.controller.resumePosition();

    Session& second = restart();
    EXPECT_EQ(second.list.lines(), QStringList({track, next}));
    second.controller.setResumePosition(sampled); // "Lastposi" from the settings
    std::int64_t atOpen = -1;
    QObject recorder;
    QObject::connect(&second.player, &MediaPlayer::opened, &recorder,
                     [&] { atOpen = second.player.position(); });
    second.controller.playFrom(second.controller.resumePosition());

    ASSERT_TRUE(QTest::qWaitFor([&] { return second.opened.count() > 0; }, kPatience));
    EXPECT_EQ(second.played(), QStringList({track}));
    EXPECT_NEAR(atOpen, sampled.toLongLong(), 20);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return second.controller.resumePosition().toLongLong() > sampled.toLongLong() + 200;
        },
        kPatience))
        << "and plays on from there";
    EXPECT_TRUE(second.changes.isEmpty());
}

TEST_F(Playlist, AStartOtherThanZeroSeeksToTheResumePosition) {
    const QString track = wav("long.wav", 6000);
    struct Row {
        const char* start;
        const char* resume;
        std::int64_t position;
    };
    const Row rows[] = {
        {"0", "3000", 0},
        {"4000", "2000", 2000}, // the stored position counts, not the argument
        {"weiter", "zwei", 0},  // a hand-edited position: from the beginning
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start);
        Session& s = start({track});
        s.controller.setResumePosition(QString::fromLatin1(row.resume));
        std::int64_t atOpen = -1;
        QObject recorder;
        QObject::connect(&s.player, &MediaPlayer::opened, &recorder,
                         [&] { atOpen = s.player.position(); });
        s.controller.playFrom(QString::fromLatin1(row.start));
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.opened.count() > 0; }, kPatience));
        EXPECT_NEAR(atOpen, row.position, 20);
        EXPECT_EQ(s.player.mode(), MediaMode::Playing);
        EXPECT_EQ(s.failed.count(), 0);
    }
}

TEST_F(Playlist, PauseAndClearDoNotAdvance) {
    const QString track = wav("track.wav", 3000);
    const QString next = wav("next.wav", 300);
    struct Row {
        const char* name;
        bool clear;
        QStringList listAfter;
    };
    const Row rows[] = {{"pause", false, {track, next}}, {"clear", true, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session& s = start({track, next});
        s.controller.setLastMediaFile(track);
        s.controller.playFrom(QStringLiteral("0"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.player.position() > 0; }, kPatience));

        // What the multimedia dialog's pause and clear buttons do.
        if (row.clear) {
            s.list.setLines({});
            s.controller.setLastMediaFile(QString());
        }
        if (s.player.mode() == MediaMode::Playing) {
            s.player.pause();
            if (row.clear)
                s.player.close();
        }

        QTest::qWait(3500); // longer than the whole track
        EXPECT_EQ(s.ended.count(), 0);
        EXPECT_EQ(s.played(), QStringList({track}));
        EXPECT_EQ(s.list.lines(), row.listAfter);
        EXPECT_EQ(readFile(listFile), listFileText(row.listAfter));
        EXPECT_EQ(s.controller.lastMediaFile(), row.clear ? QString() : track);
        EXPECT_EQ(s.player.mode(), row.clear ? MediaMode::NotOpen : MediaMode::Paused);
        EXPECT_EQ(s.failed.count(), 0);
    }
}

// A text file or a file deleted since: reported once and skipped; the next entry plays from
// its beginning, and the entry stays in the list and its file (behind the others).
TEST_F(Playlist, AnUnplayableFirstEntryIsReportedOnceKeptAndTheNextOnePlays) {
    const QString good = wav("good.wav", 300);
    const QString text = dir.filePath(QStringLiteral("text.wav"));
    writeBytes(text, "Kein Klang, nur Text.\r\n");
    for (const QString& bad : {dir.filePath(QStringLiteral("missing.wav")), text}) {
        SCOPED_TRACE(bad.toStdString());
        Session& s = start({bad, good});
        s.controller.setResumePosition(QStringLiteral("1200"));
        s.controller.playFrom(s.controller.resumePosition());
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.ended.count() > 0; }, kPatience));
        QTest::qWait(500); // time enough for a second report or a wrong advance

        ASSERT_EQ(s.failed.count(), 1);
        EXPECT_EQ(s.failed.at(0).at(0).toString(), bad);
        EXPECT_FALSE(s.failed.at(0).at(1).toString().isEmpty());
        EXPECT_EQ(s.played(), QStringList({good}));
        EXPECT_EQ(s.ended.count(), 1);
        EXPECT_EQ(s.list.lines(), QStringList({bad}));
        EXPECT_EQ(readFile(listFile), listFileText({bad}));
        EXPECT_EQ(s.controller.lastMediaFile(), good);
        EXPECT_EQ(s.nothingPlayable.count(), 0) << "a track has played";
    }
}

TEST_F(Playlist, AnAdvanceOntoAnUnplayableEntryKeepsIt) {
    const QString good = wav("good.wav", 300);
    const QString bad = dir.filePath(QStringLiteral("missing.wav"));
    Session& s = start({good, bad});
    s.controller.setLastMediaFile(QStringLiteral("/from/the/settings.mp3"));
    // The window shows the error in a modal message box, which runs an event loop of its
    // own inside the notification.
    QObject window;
    QObject::connect(&s.controller, &PlaylistController::playbackFailed, &window, [] {
        QEventLoop messageBox;
        QTimer::singleShot(300, &messageBox, &QEventLoop::quit);
        messageBox.exec();
    });
    s.controller.playFrom(QStringLiteral("0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.failed.count() > 0; }, kPatience));
    QTest::qWait(500);

    EXPECT_EQ(s.ended.count(), 1);
    ASSERT_EQ(s.failed.count(), 1);
    EXPECT_EQ(s.failed.at(0).at(0).toString(), bad);
    EXPECT_EQ(s.list.lines(), QStringList({bad}));
    EXPECT_EQ(readFile(listFile), listFileText({bad}));
    EXPECT_EQ(s.controller.lastMediaFile(), QStringLiteral("/from/the/settings.mp3"))
        << "a track that did not open was not started";
    EXPECT_EQ(s.nothingPlayable.count(), 0);
}

// With "Endlos" on, entries that cannot be played are not tried again: the good one loops,
// they wait behind it in the list and the file, instead of failing round and round.
TEST_F(Playlist, ARunOfUnplayableEntriesNeverLoops) {
    const QString good = wav("good.wav", 300);
    QStringList bad;
    for (const char* name : {"a.nfo", "b.txt", "c.wav"}) {
        bad.append(dir.filePath(QLatin1String(name)));
        writeBytes(bad.last(), "Kein Klang.\r\n");
    }
    Session& s = start(bad + QStringList{good});
    s.controller.setLoopPlaylist(true);
    s.controller.playFrom(QStringLiteral("0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.ended.count() > 0; }, kPatience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.opened.count() > 1; }, kPatience));

    EXPECT_EQ(s.failed.count(), 3);
    EXPECT_EQ(s.played(), QStringList({good, good}));
    EXPECT_EQ(s.list.lines(), QStringList({good}) + bad);
    EXPECT_EQ(readFile(listFile), listFileText(QStringList({good}) + bad));
    EXPECT_EQ(s.nothingPlayable.count(), 0);
}

// No sound device: every track fails. Each is said once, the round stops after one pass and
// says so once, and the list and its file are as they were, resume position included.
// "Öffnen" on a folder then tries all of them again, and empties nothing either.
TEST_F(Playlist, WithoutASoundDeviceNothingLeavesTheListAndOneRoundIsTried) {
    const QStringList files = {wav("a.wav", 300), wav("b.wav", 300), wav("c.wav", 300)};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList added = {folder.filePath(QStringLiteral("d.wav")),
                               folder.filePath(QStringLiteral("e.wav"))};
    for (const QString& path : added)
        writeWav(path, 300);
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "Endlos" : "once");
        Session& s = start(files, noSoundDevice(dir.path()));
        s.controller.setLoopPlaylist(loop);
        s.controller.setResumePosition(QStringLiteral("1200"));
        s.controller.playFrom(s.controller.resumePosition());
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.nothingPlayable.count() > 0; }, kPatience));
        QTest::qWait(1000); // time enough for another round to begin

        ASSERT_EQ(s.failed.count(), 3);
        for (qsizetype i = 0; i < files.size(); ++i)
            EXPECT_EQ(s.failed.at(i).at(0).toString(), files[i]);
        EXPECT_EQ(s.nothingPlayable.count(), 1);
        EXPECT_EQ(s.nothingPlayable.at(0).at(0).toInt(), 3);
        EXPECT_EQ(s.ended.count(), 0);
        EXPECT_EQ(s.list.lines(), files);
        EXPECT_EQ(readFile(listFile), listFileText(files));
        EXPECT_EQ(s.controller.resumePosition(), QStringLiteral("1200"))
            << "line 0 resumes where it stopped once there is sound";

        // "Öffnen" on a folder: added, and every entry tried once more.
        rovan::PlaylistEditor editor(s.list, s.player, s.controller);
        EXPECT_TRUE(editor.addFolder(added).ok);
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.nothingPlayable.count() > 1; }, kPatience));
        QTest::qWait(500);
        EXPECT_EQ(s.failed.count(), 3 + 5);
        EXPECT_EQ(s.nothingPlayable.count(), 2);
        EXPECT_EQ(s.list.lines(), files + added);
        EXPECT_EQ(readFile(listFile), listFileText(files + added));
    }
}

TEST_F(Playlist, AListFileThatCannotBeWrittenIsReported) {
    const QString track = wav("a.wav", 300);
    ASSERT_TRUE(QDir().mkdir(listFile)); // "liste.txt" is a folder: never overwritten
    Session& s = restart();
    EXPECT_FALSE(s.loaded);
    EXPECT_FALSE(s.list.setLines({track}).ok); // the dialog's append, in memory only

    s.controller.playFrom(QStringLiteral("0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.ended.count() > 0; }, kPatience));
    EXPECT_TRUE(s.list.isEmpty());
    ASSERT_EQ(s.writeFailed.count(), 1);
    EXPECT_FALSE(s.writeFailed.at(0).at(0).toString().isEmpty());
}

TEST_F(Playlist, PlayListOnAnEmptyListDoesNothing) {
    Session& s = start({});
    s.controller.playFrom(QStringLiteral("0"));
    EXPECT_FALSE(s.controller.isSampling());
    EXPECT_EQ(s.player.mode(), MediaMode::NotOpen);
    s.controller.samplePosition();
    EXPECT_EQ(s.controller.resumePosition(), QStringLiteral("0"));
}

} // namespace
