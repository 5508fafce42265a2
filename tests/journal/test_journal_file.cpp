// "fahrtenbuch.csv" on disk: an open drive rewritten, lines kept as they are, a file never
// rewritten from a partial read, a full disk or a read-only folder leaving the old file.
#include "journal/journal_file.h"
#include "journal/journal_writer.h"
#include "small_file_system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace rovan {
namespace {

// Milliseconds per second, as the drive times take them.
constexpr std::int64_t kS = 1000;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The drive's length in minutes changes the line, so each argument gives its own line. The zero
// offset keeps the start at the epoch.
QByteArray lineAt(int minute) {
    Drive d;
    d.start.instantMs = 0;
    d.end.instantMs = minute * 60 * kS;
    d.start.place = "Garage";
    d.end.place = "Büro";
    return journalLine(d, [](std::int64_t) { return 0; });
}

// Every file this code writes is expected to start with this mark, whatever the old file had.
const QByteArray kBom("\xEF\xBB\xBF");

// writeOpen replaces the open drive's line, so after two calls only lineAt(2) is on disk. The
// first close replaces that same line with lineAt(3). With no drive open any more, the next close
// appends lineAt(4).
TEST(JournalFile, NewFileOpenDriveRewrittenThenClosed) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fahrtenbuch.csv"));
    JournalFile file(path);
    ASSERT_TRUE(file.load().ok);
    ASSERT_TRUE(file.writeOpen(lineAt(1)).ok);
    ASSERT_TRUE(file.writeOpen(lineAt(2)).ok);
    EXPECT_EQ(readAll(path), kBom + kJournalHeader + "\r\n" + lineAt(2) + "\r\n");
    ASSERT_TRUE(file.close(lineAt(3)).ok);
    ASSERT_TRUE(file.close(lineAt(4)).ok) << "a second drive, closed at once";
    EXPECT_EQ(readAll(path),
              kBom + kJournalHeader + "\r\n" + lineAt(3) + "\r\n" + lineAt(4) + "\r\n");
    EXPECT_EQ(file.entries().size(), 2);
}

// The old file has LF ends and no mark. Loading keeps every line. Closing rewrites the file with
// the mark and CRLF ends, and each unreadable line stays in its place with its bytes unchanged.
TEST(JournalFile, LinesItCannotReadAreKeptAndSkipped) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fahrtenbuch.csv"));
    // No byte-order mark, LF line ends, a note, a line in Windows-1252 and a half line.
    const QByteArray old = kJournalHeader + "\n" + lineAt(5) + "\nNotiz: Reifen\n" +
                           "14.06.2025;\xFC\n" + lineAt(6) + "\n14.06.2025 10:00";
    writeFile(path, old);
    JournalFile file(path);
    ASSERT_TRUE(file.load().ok);
    EXPECT_EQ(file.entries().size(), 2);
    // These are the note, the line with the odd byte and the half line. The header is not counted.
    EXPECT_EQ(file.unreadableLines(), 3);
    ASSERT_TRUE(file.close(lineAt(7)).ok);
    EXPECT_EQ(readAll(path), kBom + kJournalHeader + "\r\n" + lineAt(5) + "\r\nNotiz: Reifen\r\n" +
                                 "14.06.2025;\xFC\r\n" + lineAt(6) + "\r\n14.06.2025 10:00\r\n" +
                                 lineAt(7) + "\r\n");
    EXPECT_EQ(file.entries().size(), 3);
}

// A load that fails sets newFailure. Every later write is then refused without touching the path,
// and it is not reported as a new failure.
TEST(JournalFile, AFileThatCannotBeReadIsNeverWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fahrtenbuch.csv"));
    ASSERT_TRUE(QDir().mkdir(path)); // a folder where the file should be: no read succeeds
    JournalFile file(path);
    const JournalWrite loaded = file.load();
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(loaded.newFailure);
    const JournalWrite written = file.close(lineAt(1));
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.newFailure) << "said once, when it was read";
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// Sixty closes make the file larger than a page. A free page then holds only part of a rewrite,
// while 0 bytes hold none of it. Both runs must leave the old bytes in place.
TEST(JournalFile, FullDiskLeavesTheOldFileAndIsSaidOnce) {
    test::SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    const QString path = disk.filePath(QStringLiteral("fahrtenbuch.csv"));
    JournalFile file(path);
    ASSERT_TRUE(file.load().ok);
    for (int i = 0; i < 60; ++i) // more than a page, so a page left free holds only a part
        ASSERT_TRUE(file.close(lineAt(i)).ok);
    for (const long freeBytes : {0L, test::SmallFileSystem::kPage}) {
        SCOPED_TRACE(freeBytes);
        const QByteArray before = readAll(path);
        ASSERT_GT(before.size(), test::SmallFileSystem::kPage);
        ASSERT_TRUE(disk.fillLeaving(freeBytes));
        const JournalWrite first = file.writeOpen(lineAt(100));
        const JournalWrite second = file.writeOpen(lineAt(101));
        EXPECT_FALSE(first.ok);
        EXPECT_TRUE(first.newFailure);
        EXPECT_TRUE(first.message.contains(QStringLiteral("Datenträger ist voll")))
            << first.message.toStdString();
        EXPECT_TRUE(first.message.contains(path));
        EXPECT_FALSE(second.ok);
        EXPECT_FALSE(second.newFailure) << "said once";
        EXPECT_EQ(readAll(path), before) << "the old file stays";
        disk.freeUp();
        ASSERT_TRUE(file.close(lineAt(102)).ok) << "written again once there is room";
        EXPECT_EQ(readAll(path), before + lineAt(102) + "\r\n");
    }
}

TEST(JournalFile, ReadOnlyFolderLeavesTheOldFile) {
    test::SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    const QString path = disk.filePath(QStringLiteral("fahrtenbuch.csv"));
    JournalFile file(path);
    ASSERT_TRUE(file.load().ok);
    ASSERT_TRUE(file.close(lineAt(1)).ok);
    const QByteArray before = readAll(path);
    // Remounting needs privileges, so the test is skipped where the remount fails.
    if (::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr,
                MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "cannot make the folder read-only";
    const JournalWrite w = file.writeOpen(lineAt(2));
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.newFailure);
    EXPECT_EQ(readAll(path), before);
}

// The first write comes 12 s into the fixes, and each later one 60 s after the last. finish moves
// the end to the last fix at 200 s. Every write replaces the same open line, so one entry remains.
TEST(JournalWriter, OpenDriveWrittenAtItsStartEveryMinuteAndAtItsEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fahrtenbuch.csv"));
    JournalFile file(path);
    ASSERT_TRUE(file.load().ok);
    JournalWriter writer(file, [](std::int64_t) { return 0; });
    std::vector<std::int64_t> writtenEnds; // seconds, each time the file changed
    QByteArray last;
    // An entry's end is recorded only when the bytes on disk changed, with -1 for an empty
    // journal. writtenEnds therefore lists exactly the moments of a write.
    const auto look = [&] {
        const QByteArray now = readAll(path);
        if (now != last) {
            last = now;
            const QList<JournalEntry> entries = file.entries();
            writtenEnds.push_back(entries.isEmpty() ? -1 : entries.back().end.toSecsSinceEpoch());
        }
    };
    for (int s = 0; s <= 200; ++s) {
        ASSERT_TRUE(writer.fix({s * kS, s < 10 ? 0.0 : 40.0, 0.01, GeoPoint{48, 11}, {}}).ok);
        look();
    }
    EXPECT_EQ(writtenEnds, (std::vector<std::int64_t>{12, 72, 132, 192}));
    ASSERT_TRUE(writer.finish().ok);
    look();
    EXPECT_EQ(writtenEnds.back(), 200);
    EXPECT_EQ(file.entries().size(), 1);
}

} // namespace
} // namespace rovan
