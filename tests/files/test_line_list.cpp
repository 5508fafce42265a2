#include "files/line_list.h"
#include "files/list_text.h"
#include "qt_printers.h"
#include "small_file_system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using rovan::IoResult;
using rovan::LineList;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const QString kWindowsFixture = QStringLiteral(ROVAN_TEST_DATA "/places/orte_windows.rvn");

class LineListFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("orte.rvn"));
    int changes = 0;

    LineList makeList() {
        LineList list(path);
        list.setChangeHandler([this] { ++changes; });
        return list;
    }
};

} // namespace

TEST_F(LineListFile, WindowsFileLoadsWithoutWritingAndComesBackByteForByte) {
    const QByteArray fixture = readAll(kWindowsFixture);
    ASSERT_FALSE(fixture.isEmpty());
    writeAll(path, fixture);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QDateTime before = QFileInfo(path).lastModified();

    LineList list = makeList();
    ASSERT_TRUE(list.load().ok);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(QFileInfo(path).lastModified(), before);

    const QStringList expected = {
        QStringLiteral("4812-1137=Garage Müller###90"),
        QString(),
        QStringLiteral("4807-1155=Straße zum Höhenweg §3###12,5"),
        QStringLiteral("Notiz ohne Gleichheitszeichen"),
        QStringLiteral("4790-1200=Hütte ohne Kurs"),
        QStringLiteral("4790-1201=Preis 5 € – „Café“###0"),
        QString(),
        QStringLiteral("4788-1190=Ende###270"),
        QString(),
    };
    EXPECT_EQ(list.lines(), expected);

    // An edit that is taken back again rewrites the file as it was.
    ASSERT_TRUE(list.append(QStringLiteral("x=y###1")).ok);
    ASSERT_TRUE(list.removeAt(list.count() - 1).ok);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(readAll(path), fixture);
}

TEST_F(LineListFile, EveryChangeRewritesTheWholeFile) {
    LineList list = makeList();
    ASSERT_TRUE(list.load().ok); // missing file: empty list, nothing written
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_TRUE(list.append(QStringLiteral("4812-1137=Zuhause###90")).ok);
    EXPECT_EQ(readAll(path), QByteArray("4812-1137=Zuhause###90\r\n"));
    ASSERT_TRUE(list.append(QStringLiteral("4812-1137=Zuhause###90")).ok);
    ASSERT_TRUE(list.append(QStringLiteral("4800-1100=Büro###0")).ok);
    ASSERT_TRUE(list.removeAt(0).ok);
    EXPECT_EQ(readAll(path), QByteArray("4812-1137=Zuhause###90\r\n4800-1100=B\xFCro###0\r\n"));
    ASSERT_TRUE(list.setLines({}).ok);
    EXPECT_EQ(readAll(path), QByteArray());
    EXPECT_EQ(changes, 5);

    // Removing outside the list is no change.
    EXPECT_TRUE(list.removeAt(0).ok);
    EXPECT_TRUE(list.removeAt(-1).ok);
    EXPECT_EQ(changes, 5);
}

TEST_F(LineListFile, LineAppendedToAFileWithoutFinalLineEndStaysItsOwnLine) {
    writeAll(path, "a=1###0\r\nb=2###0");
    LineList list = makeList();
    ASSERT_TRUE(list.load().ok);
    ASSERT_TRUE(list.append(QStringLiteral("c=3###0")).ok);
    EXPECT_EQ(readAll(path), QByteArray("a=1###0\r\nb=2###0\r\nc=3###0\r\n"));

    LineList again(path);
    ASSERT_TRUE(again.load().ok);
    EXPECT_EQ(again.lines(), list.lines());
}

// A Linux file name with a character outside Windows-1252 survives a rewrite and the next
// start (it used to come back as "Dvo?ák.wav", which cannot be played).
TEST_F(LineListFile, NamesOutsideWindows1252ComeBackAfterARestart) {
    const QStringList names = {QStringLiteral("/musik/Müller.mp3"),
                               QStringLiteral("/musik/Dvořák.wav"),
                               QStringLiteral("/musik/Чайковский.flac")};
    {
        LineList list = makeList();
        ASSERT_TRUE(list.load().ok);
        for (const QString& name : names)
            ASSERT_TRUE(list.append(name).ok);
    }
    EXPECT_TRUE(readAll(path).startsWith("\xEF\xBB\xBF"));
    LineList again = makeList();
    ASSERT_TRUE(again.load().ok);
    EXPECT_EQ(again.lines(), names);
}

TEST_F(LineListFile, WriteFailureIsReportedAndTheListGoesOnInMemory) {
    // Nothing can be created in /proc, not even by root.
    LineList list(QStringLiteral("/proc/rovan-test/orte.rvn"));
    list.setChangeHandler([this] { ++changes; });
    ASSERT_TRUE(list.load().ok);
    const IoResult result = list.append(QStringLiteral("k=v"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QStringLiteral("/proc/rovan-test/orte.rvn")))
        << result.message.toStdString();
    EXPECT_EQ(list.lines(), QStringList{QStringLiteral("k=v")});
    EXPECT_EQ(changes, 1);
}

TEST_F(LineListFile, FileThatCannotBeReadIsNeverOverwritten) {
    // A folder in the file's place stands for any file that exists but cannot be read.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("orte.rvn")));
    writeAll(path + QStringLiteral("/keep"), "x");
    LineList list = makeList();
    const IoResult loaded = list.load();
    EXPECT_FALSE(loaded.ok);
    EXPECT_FALSE(loaded.message.isEmpty());
    EXPECT_TRUE(list.isEmpty());

    EXPECT_FALSE(list.append(QStringLiteral("k=v")).ok);
    EXPECT_EQ(list.count(), 1);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(QFile::exists(path + QStringLiteral("/keep")));
}

// Opening a FIFO would block start-up until a writer comes; it is reported as unreadable
// and never written.
TEST_F(LineListFile, FifoIsReportedAndNeverOpened) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    LineList list = makeList();
    const IoResult loaded = list.load();
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(loaded.message.contains(path)) << loaded.message.toStdString();
    EXPECT_FALSE(list.append(QStringLiteral("k=v")).ok);
    EXPECT_FALSE(QFileInfo(path).isFile());
}

TEST_F(LineListFile, UnreadableFileKeepsItsContent) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    writeAll(path, "4812-1137=Zuhause###90\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    LineList list = makeList();
    EXPECT_FALSE(list.load().ok);
    EXPECT_FALSE(list.append(QStringLiteral("k=v")).ok);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readAll(path), QByteArray("4812-1137=Zuhause###90\r\n"));
}

// A rewrite replaces the file but keeps what the user set on it: its permissions, and a
// symbolic link in its place (the list then lives where the link points).
TEST_F(LineListFile, RewriteKeepsPermissionsAndSymbolicLink) {
    const QString real = dir.filePath(QStringLiteral("elsewhere.rvn"));
    writeAll(real, "a=1###0\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, path));

    LineList list = makeList();
    ASSERT_TRUE(list.load().ok);
    ASSERT_TRUE(list.append(QStringLiteral("b=2###0")).ok);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readAll(real), QByteArray("a=1###0\r\nb=2###0\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 2)
        << "no new file left beside them";
}

// A full disk: a rewrite that cannot put every byte on the disk leaves the old file as it
// was (deleting one place used to empty "orte.rvn", erasing the others too), says why
// once on standard error, and the next change tries again. Whether no byte fits or a
// part of the list does (a short write), the old file stays.
TEST(LineListFullDisk, OldFileStaysAndTheNextChangeTriesAgain) {
    rovan::test::SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    const QString path = disk.filePath(QStringLiteral("orte.rvn"));
    // Big enough that a page or two left free hold only a part of it.
    QStringList places;
    for (int i = 0; i < 400; ++i)
        places << QStringLiteral("4812-%1=Garage Müller Nr. %1###90").arg(1000 + i);

    for (const long freeBytes :
         {0L, rovan::test::SmallFileSystem::kPage, 2 * rovan::test::SmallFileSystem::kPage}) {
        SCOPED_TRACE(freeBytes);
        disk.freeUp();
        LineList list(path);
        ASSERT_TRUE(list.setLines(places).ok);
        const QByteArray before = readAll(path);
        ASSERT_GT(before.size(), 3 * rovan::test::SmallFileSystem::kPage);
        ASSERT_TRUE(disk.fillLeaving(freeBytes));

        ::testing::internal::CaptureStderr();
        const IoResult removed = list.removeAt(0);
        const IoResult appended = list.append(QStringLiteral("4800-1100=Büro###0"));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(removed.ok);
        EXPECT_FALSE(appended.ok);
        EXPECT_TRUE(removed.message.contains(path)) << removed.message.toStdString();
        EXPECT_TRUE(removed.message.contains(QStringLiteral("Datenträger ist voll")))
            << removed.message.toStdString();
        EXPECT_EQ(appended.message, removed.message);
        EXPECT_EQ(said, "rovan: " + removed.message.toStdString() + "\n") << "said once";
        const QByteArray after = readAll(path);
        EXPECT_TRUE(after == before) << "the old file stays; now " << after.size() << " bytes";
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral(".filler"), QStringLiteral("orte.rvn")}))
            << "no new file left behind";
        EXPECT_EQ(list.count(), places.size()) << "the list goes on in memory";

        disk.freeUp();
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(list.append(QStringLiteral("4800-1101=Lager###0")).ok);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(readAll(path) == rovan::listText(list.lines())) << "written at the next change";
    }
}
