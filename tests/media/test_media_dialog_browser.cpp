/*
 * Tests FolderBrowser, which picks the folder the media dialog opens in, lists the drives to offer
 * from the mounted paths, lists one folder's visible subfolders and files, and moves between
 * folders and drives. The fixture builds a small tree in a temporary folder, with mixed-case names
 * and hidden entries, under a cleaned root. Most checks build a browser on a folder, change its
 * folder or drive, and read back folder(), drive() or the lists; startFolder and drives are static
 * and are tested on plain inputs.
 */
#include "media/folder_browser.h"
#include "media/media_drive.h"
#include "qt_printers.h"
#include "media_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using rovan::FolderBrowser;

namespace {

// Sorting by name asks Qt's collator, whose per-thread state is released with the
// application object.
class Browser : public ::testing::Test {
protected:
    // Folders b, A, c and a hidden one under music, plus an empty folder; the files are created
    // empty by opening them for writing.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Cleaned so that expected paths match the cleaned paths the browser returns.
        root = QDir::cleanPath(dir.path());
        for (const char* folder : {"music/b", "music/A", "music/c", "music/.hidden", "empty"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
        for (const char* file : {"music/z.wav", "music/a.wav", "music/B.txt", "music/.x"}) {
            QFile f(path(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    QString path(const char* relative) const {
        return root + QLatin1Char('/') + QString::fromLatin1(relative);
    }

    QTemporaryDir dir;
    QString root;
};

// A stored entry that is a file, a gone file or a folder opens its folder if that exists. A
// missing folder, a Windows drive path, a relative path or nothing falls back to the first
// fallback that is non-empty and exists, and to "/" when none is.
TEST_F(Browser, StartsInTheFolderOfTheLastMediaFileElseInAFallback) {
    const QString music = path("music");
    const QString empty = path("empty");
    const QString missing = path("gone");
    struct Case {
        const char* legend;
        QString lastMediaFile;
        QStringList fallbacks;
        QString expected;
    };
    const Case cases[] = {
        {"a file that exists", music + "/a.wav", {empty}, music},
        {"a file that is gone, its folder is there", music + "/gone.mp3", {empty}, music},
        {"a folder (the drive stored after clearing)", music, {empty}, music},
        {"a folder with a trailing separator", music + "/", {empty}, music},
        {"a file on a stick that was removed", missing + "/x/a.mp3", {empty}, empty},
        {"the default of a Windows settings file", "C:\\", {empty}, empty},
        {"a relative path", "music/a.wav", {empty}, empty},
        {"nothing stored", "", {empty}, empty},
        {"first fallback missing", "", {"", missing, music}, music},
        {"no fallback usable", "", {missing}, "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderBrowser::startFolder(c.lastMediaFile, c.fallbacks), c.expected) << c.legend;
    }
}

// System folders, the root, home, removable media under /media, /run/media and /mnt are kept.
// /proc, /boot/efi, /run/user, /snap and /dev/shm are dropped, and so is /mediathek, so the match
// is on whole path parts, not on a text prefix. The drive in use, /srv, is added.
TEST(BrowserDrives, OffersTheSystemHomesAndRemovableMediaPlusTheDriveInUse) {
    const QStringList mounted = {"/proc",
                                 "/home",
                                 "/media/anna/STICK",
                                 "/boot/efi",
                                 "/",
                                 "/run/media/bob/SD CARD",
                                 "/run/user/1000",
                                 "/mnt",
                                 "/mnt/usb",
                                 "/mediathek",
                                 "/snap/core/17",
                                 "/dev/shm"};
    EXPECT_EQ(FolderBrowser::drives(mounted, QStringLiteral("/srv")),
              QStringList({"/", "/home", "/media/anna/STICK", "/mnt", "/mnt/usb",
                           "/run/media/bob/SD CARD", "/srv"}));
    // The drive in use is listed once, whether it is one of them or not.
    EXPECT_EQ(FolderBrowser::drives({"/", "/home"}, QStringLiteral("/home")),
              QStringList({"/", "/home"}));
    EXPECT_EQ(FolderBrowser::drives({}, QString()), QStringList());
}

TEST(BrowserDrives, TheMountedVolumesIncludeTheSystemVolume) {
    EXPECT_TRUE(FolderBrowser::mountedVolumes().contains(QStringLiteral("/")));
}

// Sorting ignores case (A, b, c and a.wav, B.txt, z.wav), and names starting with a dot are left
// out.
TEST_F(Browser, ListsSubfoldersAndFilesByNameWithoutHiddenOnes) {
    FolderBrowser browser(path("music"));
    EXPECT_EQ(browser.folder(), path("music"));
    EXPECT_EQ(browser.subfolders(), QStringList({"A", "b", "c"}));
    EXPECT_EQ(browser.files(), QStringList({"a.wav", "B.txt", "z.wav"}));

    browser.setFolder(path("empty"));
    EXPECT_EQ(browser.subfolders(), QStringList());
    EXPECT_EQ(browser.files(), QStringList());

    // A folder that cannot be read (here: gone) lists nothing.
    browser.setFolder(path("gone"));
    EXPECT_EQ(browser.subfolders(), QStringList());
    EXPECT_EQ(browser.files(), QStringList());
}

TEST_F(Browser, GoesIntoSubfoldersAndBackUpToTheTop) {
    // The trailing "/./" is cleaned away before the path is stored.
    FolderBrowser browser(path("music") + "/./");
    EXPECT_EQ(browser.folder(), path("music"));
    browser.enter(QStringLiteral("A"));
    EXPECT_EQ(browser.folder(), path("music/A"));
    // up succeeds while there is a parent, even above the temporary root.
    EXPECT_TRUE(browser.up());
    EXPECT_EQ(browser.folder(), path("music"));
    EXPECT_TRUE(browser.up());
    EXPECT_EQ(browser.folder(), root);

    // "Zurück" at the top of the file system stays there.
    browser.setFolder(QStringLiteral("/"));
    EXPECT_FALSE(browser.up());
    EXPECT_EQ(browser.folder(), QStringLiteral("/"));
    EXPECT_EQ(browser.drive(), QStringLiteral("/"));
}

TEST_F(Browser, ADriveIsTheVolumeOfTheFolderAndPickingOneGoesToItsTop) {
    // The drive of a nested folder is the volume that holds the fixture root.
    FolderBrowser browser(path("music/A"));
    const QString volume = rovan::mediaDriveOf(root);
    EXPECT_EQ(browser.drive(), volume);
    // Picking a drive moves to that volume's top folder.
    browser.setDrive(QStringLiteral("/"));
    EXPECT_EQ(browser.folder(), QStringLiteral("/"));
    browser.setDrive(volume);
    EXPECT_EQ(browser.folder(), volume);
}

TEST_F(Browser, PlaylistEntriesAreFullPathsAndNoNameGivesNone) {
    const FolderBrowser browser(path("music"));
    EXPECT_EQ(browser.entryFor(QStringLiteral("a.wav")), path("music/a.wav"));
    EXPECT_EQ(browser.entryFor(QString()), QString());
    // Empty names are dropped, not turned into entries.
    EXPECT_EQ(browser.entriesFor({"a.wav", "", "B.txt"}),
              QStringList({path("music/a.wav"), path("music/B.txt")}));
    // At the top of the file system no separator is doubled.
    EXPECT_EQ(FolderBrowser(QStringLiteral("/")).entryFor(QStringLiteral("a.mp3")),
              QStringLiteral("/a.mp3"));
}

} // namespace
