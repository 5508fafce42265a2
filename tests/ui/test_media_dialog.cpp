#include "dialog_controls.h"
#include "files/line_list.h"
#include "media/media_drive.h"
#include "media/media_player.h"
#include "media/playlist_controller.h"
#include "media_fixture.h"
#include "nmea/nav_state.h"
#include "qt_printers.h"
#include "ui/dialogs/media_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using rovan::LineList;
using rovan::MediaDialog;
using rovan::MediaDialogFields;
using rovan::MediaMode;
using rovan::MediaPlayer;
using rovan::PlaylistController;
using rovan::test::kPatience;
using rovan::test::listFileText;
using rovan::test::readFile;
using rovan::test::silentOutput;
using rovan::test::writeBytes;
using rovan::test::writeWav;

namespace {

// What the main window holds for the dialog: the playlist, the player, the playlist logic,
// the fields the dialog reads and writes, and a change handler of the list that refreshes
// the dialog's copy while shownFromMenu is set, as the main window's does.
struct Program {
    explicit Program(const QString& listFile) : list(listFile) {
        list.setChangeHandler([this] {
            if (shownFromMenu && dialog)
                dialog->copyPlaylist();
        });
    }
    ~Program() { dialog.reset(); }

    MediaDialog& createDialog() {
        MediaDialogFields fields;
        fields.mediaDrive = [this] { return mediaDrive; };
        fields.setMediaDrive = [this](const QString& drive) { mediaDrive = drive; };
        fields.setShownFromMenu = [this](bool shown) { shownFromMenu = shown; };
        dialog = std::make_unique<MediaDialog>(list, player, controller, fields);
        return *dialog;
    }

    LineList list;
    MediaPlayer player{silentOutput()};
    PlaylistController controller{list, player};
    rovan::NavState nav;
    QString mediaDrive = QStringLiteral("/as/derived/at/start");
    bool shownFromMenu = false;
    std::unique_ptr<MediaDialog> dialog;
    QSignalSpy opened{&player, &MediaPlayer::opened};
    QSignalSpy ended{&player, &MediaPlayer::trackEnded};
};

// A temporary media folder tree:
//   music/a.wav, music/b.wav (long enough to be caught playing), music/notes.txt,
//   music/sub1/c.wav (short), music/sub2/
// and the playlist file in a folder of its own.
class MediaDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* folder : {"music/sub2", "music/sub1", "data"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
        writeWav(a, 4000);
        writeWav(b, 4000);
        writeWav(c, 300);
        writeBytes(notes, "Titel und Interpreten\r\n");
        program = std::make_unique<Program>(listFile);
        program->controller.setLastMediaFile(a);
    }
    void TearDown() override { program.reset(); }

    MediaDialog& open() {
        MediaDialog& dialog = program->createDialog();
        dialog.showFromMenu();
        return dialog;
    }

    // Controls without a caption go by what they show: "drives" (the drive list), "folder"
    // and "drive" (the labels), "folders" and "files" (the browser's lists).
    template <class T> T* control(const char* shows) const {
        T* widget = program->dialog->findChild<T*>(QString::fromLatin1(shows));
        EXPECT_NE(widget, nullptr) << shows;
        return widget;
    }
    QListWidget* list(const char* shows) const { return control<QListWidget>(shows); }
    QStringList items(const char* listShows) const {
        QStringList texts;
        const QListWidget* widget = list(listShows);
        for (int row = 0; widget != nullptr && row < widget->count(); ++row)
            texts.append(widget->item(row)->text());
        return texts;
    }
    QString label(const char* shows) const { return control<QLabel>(shows)->text(); }
    QComboBox* drives() const { return control<QComboBox>("drives"); }
    // The copy of the playlist beside the browser.
    QPlainTextEdit* playlistCopy() const { return program->dialog->findChild<QPlainTextEdit*>(); }
    QStringList memo() const {
        const QString text = playlistCopy()->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    QPushButton* button(const QString& caption) const {
        return rovan::test::controlShowing(*program->dialog, caption);
    }
    QCheckBox* loopBox() const {
        return rovan::test::controlShowing<QCheckBox>(*program->dialog, QStringLiteral("cbEndlos"));
    }
    void click(const QString& caption) const {
        rovan::test::clickButton(*program->dialog, caption);
    }
    // Press, release, double click, release on the item, as a finger or mouse makes it.
    void doubleClick(const char* listName, const QString& text) const {
        QListWidget* widget = list(listName);
        ASSERT_NE(widget, nullptr);
        const QList<QListWidgetItem*> found = widget->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        widget->scrollToItem(found.first());
        doubleClickAt(widget, widget->visualItemRect(found.first()).center());
    }
    static void doubleClickAt(QListWidget* widget, QPoint point) {
        QWidget* viewport = widget->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, point);
    }
    QStringList played() const {
        QStringList files;
        for (const QList<QVariant>& args : program->opened)
            files.append(args.at(0).toString());
        return files;
    }
    bool waitForOpened(int count) const {
        return QTest::qWaitFor([&] { return program->opened.count() >= count; }, kPatience);
    }
    // The player has begun to play: its position has moved.
    bool waitUntilPlaying() const {
        return QTest::qWaitFor([&] { return program->player.position() > 0; }, kPatience);
    }
    QStringList playlist() const { return program->list.lines(); }
    QByteArray listFileBytes() const { return readFile(listFile); }

    QTemporaryDir dir;
    QString root = QDir::cleanPath(dir.path());
    QString music = root + "/music";
    QString a = music + "/a.wav";
    QString b = music + "/b.wav";
    QString notes = music + "/notes.txt";
    QString c = music + "/sub1/c.wav";
    QString listFile = root + "/data/liste.txt";
    std::unique_ptr<Program> program;
};

TEST_F(MediaDialogTest, CreationShowsTheStoredLoopAndTheFolderOfTheLastFileAndWritesNothing) {
    for (const bool loop : {false, true}) {
        program->controller.setLoopPlaylist(loop);
        MediaDialog& dialog = program->createDialog();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(loopBox()->isChecked(), loop);
        EXPECT_EQ(program->controller.loopPlaylist(), loop);
        EXPECT_EQ(dialog.browser().folder(), music);
        EXPECT_EQ(label("folder"), music);
        EXPECT_EQ(items("folders"), QStringList({"sub1", "sub2"}));
        EXPECT_EQ(items("files"), QStringList({"a.wav", "b.wav", "notes.txt"}));
        EXPECT_EQ(drives()->currentText(), rovan::mediaDriveOf(music));
        // The drive label shows mediaDrive as the main window derived it; creation changes
        // nothing.
        EXPECT_EQ(label("drive"), QStringLiteral("/as/derived/at/start"));
        EXPECT_EQ(program->mediaDrive, QStringLiteral("/as/derived/at/start"));
        EXPECT_FALSE(program->shownFromMenu);
        EXPECT_FALSE(QFile::exists(listFile));
    }
}

TEST_F(MediaDialogTest, CaptionsAndPlacesAreThoseOfTheTouchLayout) {
    MediaDialog& dialog = open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Multimedia"));
    EXPECT_EQ(dialog.size(), QSize(720, 391));
    EXPECT_FALSE(dialog.isModal());
    const struct {
        QString caption;
        QRect geometry;
    } buttons[] = {
        {QStringLiteral("Zurück"), {384, 136, 75, 25}},
        {QStringLiteral("Öffnen"), {384, 168, 75, 25}},
        {QStringLiteral("FLUP"), {376, 224, 75, 57}},
        {QStringLiteral("FLD"), {376, 320, 75, 57}},
        {QStringLiteral("OK"), {516, 8, 75, 65}},
        {QStringLiteral("btClear"), {517, 80, 75, 73}},
        {QStringLiteral("Button3"), {512, 160, 75, 57}},
    };
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), qsizetype(std::size(buttons)));
    for (const auto& b : buttons) {
        const QPushButton* widget = button(b.caption);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), b.geometry) << b.caption.toStdString();
    }
    EXPECT_TRUE(button(QStringLiteral("OK"))->isDefault());
    ASSERT_NE(loopBox(), nullptr);
    EXPECT_EQ(loopBox()->geometry(), QRect(384, 112, 97, 17));
    // Large print for a finger: the browser's lists in "Arial" at 19 pixels, 22 per line.
    for (const char* name : {"folders", "files"}) {
        const QListWidget* widget = list(name);
        EXPECT_EQ(widget->font().pixelSize(), 19) << name;
        EXPECT_EQ(widget->visualItemRect(widget->item(0)).height(), 22) << name;
    }
    EXPECT_EQ(drives()->font().pixelSize(), 19);
    EXPECT_EQ(list("files")->geometry(), QRect(16, 224, 353, 153));
    EXPECT_EQ(list("folders")->geometry(), QRect(16, 48, 353, 169));
}

TEST_F(MediaDialogTest, BrowsesIntoFoldersBackWithZurueckAndAcrossDrives) {
    open();
    const QString drive = rovan::mediaDriveOf(music);
    doubleClick("folders", QStringLiteral("sub1"));
    EXPECT_EQ(program->dialog->browser().folder(), music + "/sub1");
    EXPECT_EQ(label("folder"), music + "/sub1");
    EXPECT_EQ(items("folders"), QStringList());
    EXPECT_EQ(items("files"), QStringList({"c.wav"}));
    // The file list read anew sets mediaDrive to the drive in use.
    EXPECT_EQ(program->mediaDrive, drive);
    EXPECT_EQ(label("drive"), drive);

    click(QStringLiteral("Zurück"));
    EXPECT_EQ(program->dialog->browser().folder(), music);
    EXPECT_EQ(items("files"), QStringList({"a.wav", "b.wav", "notes.txt"}));
    click(QStringLiteral("Zurück"));
    EXPECT_EQ(program->dialog->browser().folder(), root);
    EXPECT_EQ(items("folders"), QStringList({"data", "music"}));

    // Picking the system drive goes to its top; the drive list follows the folder's volume.
    QComboBox* driveList = drives();
    const int system = driveList->findText(QStringLiteral("/"));
    ASSERT_GE(system, 0);
    driveList->setCurrentIndex(system);
    emit driveList->activated(system); // as a pick from the list says it
    EXPECT_EQ(program->dialog->browser().folder(), QStringLiteral("/"));
    EXPECT_EQ(label("folder"), QStringLiteral("/"));
    EXPECT_EQ(program->mediaDrive, QStringLiteral("/"));
    EXPECT_TRUE(items("folders").contains(QStringLiteral("tmp")));
    click(QStringLiteral("Zurück")); // at the top "Zurück" stays
    EXPECT_EQ(program->dialog->browser().folder(), QStringLiteral("/"));
    // Nothing of the browsing touched the playlist.
    EXPECT_EQ(playlist(), QStringList());
    EXPECT_FALSE(QFile::exists(listFile));
}

TEST_F(MediaDialogTest, PickingAFileSetsMediaDriveToTheDriveInUse) {
    open();
    program->mediaDrive = QStringLiteral("/elsewhere");
    QListWidget* files = list("files");
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                      files->visualItemRect(files->item(1)).center());
    EXPECT_EQ(program->mediaDrive, rovan::mediaDriveOf(music));
    EXPECT_EQ(label("drive"), rovan::mediaDriveOf(music));
    EXPECT_EQ(playlist(), QStringList()); // a single click adds nothing
}

// The track list "notes.txt" beside the music stays out: it could never be played.
TEST_F(MediaDialogTest, OeffnenAddsTheFoldersMediaFilesInListOrderAndPlaysTheFirst) {
    open();
    EXPECT_TRUE(program->shownFromMenu);
    click(QStringLiteral("Öffnen"));
    const QStringList expected = {a, b};
    EXPECT_EQ(playlist(), expected);
    EXPECT_EQ(listFileBytes(), listFileText(expected));
    EXPECT_EQ(memo(), expected);
    EXPECT_EQ(label("folder"), music);
    ASSERT_TRUE(waitForOpened(1));
    EXPECT_EQ(played(), QStringList({a}));

    // Again, in another folder, while a plays: the list grows and line 0 starts anew.
    doubleClick("folders", QStringLiteral("sub1"));
    click(QStringLiteral("Öffnen"));
    EXPECT_EQ(playlist(), QStringList({a, b, c}));
    EXPECT_EQ(listFileBytes(), listFileText({a, b, c}));
    ASSERT_TRUE(waitForOpened(2));
    EXPECT_EQ(played(), QStringList({a, a}));

    // An empty folder adds nothing and still starts line 0 anew.
    click(QStringLiteral("Zurück"));
    doubleClick("folders", QStringLiteral("sub2"));
    click(QStringLiteral("Öffnen"));
    EXPECT_EQ(playlist(), QStringList({a, b, c}));
    ASSERT_TRUE(waitForOpened(3));
    EXPECT_EQ(played(), QStringList({a, a, a}));
}

TEST_F(MediaDialogTest, OeffnenOnAnEmptyFolderWithAnEmptyListStartsNothing) {
    open();
    doubleClick("folders", QStringLiteral("sub2"));
    click(QStringLiteral("Öffnen"));
    EXPECT_EQ(playlist(), QStringList());
    EXPECT_FALSE(QFile::exists(listFile));
    EXPECT_EQ(program->player.mode(), MediaMode::NotOpen);
    EXPECT_FALSE(program->controller.isSampling());
}

TEST_F(MediaDialogTest, DoubleClickAppendsAFileAndStartsLineZeroOnlyWhenNothingPlays) {
    open();
    // Nothing plays: the file is appended and, being line 0, starts.
    doubleClick("files", QStringLiteral("a.wav"));
    EXPECT_EQ(playlist(), QStringList({a}));
    EXPECT_EQ(listFileBytes(), listFileText({a}));
    EXPECT_EQ(memo(), QStringList({a}));
    EXPECT_EQ(program->player.mode(), MediaMode::Playing);
    ASSERT_TRUE(waitForOpened(1));

    // A track plays: only appended.
    doubleClick("files", QStringLiteral("b.wav"));
    EXPECT_EQ(playlist(), QStringList({a, b}));
    EXPECT_EQ(listFileBytes(), listFileText({a, b}));
    ASSERT_TRUE(waitUntilPlaying());
    QTest::qWait(200);
    EXPECT_EQ(played(), QStringList({a}));

    // Paused: appended, and line 0 starts again from its beginning.
    click(QStringLiteral("Button3"));
    ASSERT_EQ(program->player.mode(), MediaMode::Paused);
    doubleClick("files", QStringLiteral("notes.txt"));
    EXPECT_EQ(playlist(), QStringList({a, b, notes}));
    EXPECT_EQ(program->player.mode(), MediaMode::Playing);
    ASSERT_TRUE(waitForOpened(2));
    EXPECT_EQ(played(), QStringList({a, a}));
}

TEST_F(MediaDialogTest, ADoubleClickOnNoFileAddsNothing) {
    open();
    QListWidget* files = list("files");
    // Below the last file of the list.
    const QPoint belowTheFiles = files->visualItemRect(files->item(2)).center() + QPoint(0, 60);
    ASSERT_EQ(files->itemAt(belowTheFiles), nullptr);
    doubleClickAt(files, belowTheFiles);
    // Nor when a file was picked before: the double click is not on it.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                      files->visualItemRect(files->item(0)).center());
    ASSERT_EQ(files->currentRow(), 0);
    doubleClickAt(files, belowTheFiles);
    // The handler itself, with no file selected (an empty folder).
    doubleClick("folders", QStringLiteral("sub2"));
    program->dialog->addChosenFile();

    EXPECT_EQ(playlist(), QStringList());
    EXPECT_FALSE(QFile::exists(listFile));
    EXPECT_EQ(program->player.mode(), MediaMode::NotOpen);
}

TEST_F(MediaDialogTest, PauseHoldsTheTrackAndDoesNotAdvanceTheList) {
    const QString shortTrack = music + "/short.wav";
    writeWav(shortTrack, 1500);
    open();
    doubleClick("files", QStringLiteral("short.wav"));
    doubleClick("files", QStringLiteral("b.wav")); // appended behind, while it plays
    ASSERT_TRUE(waitUntilPlaying());
    click(QStringLiteral("Button3"));
    ASSERT_EQ(program->player.mode(), MediaMode::Paused);
    ASSERT_EQ(program->ended.count(), 0);
    // Longer than the whole track.
    QTest::qWait(2000);
    EXPECT_EQ(program->ended.count(), 0);
    EXPECT_EQ(program->player.mode(), MediaMode::Paused);
    EXPECT_LT(program->player.position(), 1500); // held inside the track
    EXPECT_EQ(playlist(), QStringList({shortTrack, b}));
    EXPECT_EQ(listFileBytes(), listFileText({shortTrack, b}));
    EXPECT_EQ(played(), QStringList({shortTrack}));
    // A second press does nothing: nothing in the dialog resumes.
    click(QStringLiteral("Button3"));
    EXPECT_EQ(program->player.mode(), MediaMode::Paused);
}

TEST_F(MediaDialogTest, ClearStopsTheSoundEmptiesListFileAndLastFileButNotThePositionKey) {
    open();
    program->nav.positionKey = "173105-40412";
    program->controller.setResumePosition(QStringLiteral("1234"));
    click(QStringLiteral("Öffnen"));
    ASSERT_TRUE(waitUntilPlaying());

    click(QStringLiteral("btClear"));
    EXPECT_EQ(program->player.mode(), MediaMode::NotOpen);
    EXPECT_EQ(playlist(), QStringList());
    EXPECT_EQ(listFileBytes(), QByteArray());
    EXPECT_EQ(memo(), QStringList());
    EXPECT_EQ(program->controller.lastMediaFile(), QString());
    // The navigation state is no playlist state: the position key stays.
    EXPECT_EQ(program->nav.positionKey, "173105-40412");
    const QString drive = program->mediaDrive;
    QTest::qWait(600);
    EXPECT_EQ(program->ended.count(), 0);
    EXPECT_EQ(program->mediaDrive, drive);

    // Clearing an empty list while nothing plays is harmless.
    click(QStringLiteral("btClear"));
    EXPECT_EQ(playlist(), QStringList());
}

TEST_F(MediaDialogTest, TheLoopCheckBoxReachesTheControllerForTheNextEndOfATrack) {
    open();
    QCheckBox* loop = loopBox();
    QTest::mouseClick(loop, Qt::LeftButton, {}, QPoint(8, loop->height() / 2));
    EXPECT_TRUE(program->controller.loopPlaylist());
    QTest::mouseClick(loop, Qt::LeftButton, {}, QPoint(8, loop->height() / 2));
    EXPECT_FALSE(program->controller.loopPlaylist());

    // Switched on while the only track plays: at its end it comes round again.
    doubleClick("folders", QStringLiteral("sub1"));
    doubleClick("files", QStringLiteral("c.wav"));
    QTest::mouseClick(loop, Qt::LeftButton, {}, QPoint(8, loop->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->ended.count() >= 1; }, kPatience));
    EXPECT_EQ(playlist(), QStringList({c}));
    EXPECT_EQ(listFileBytes(), listFileText({c}));
    ASSERT_TRUE(waitForOpened(2));
    EXPECT_EQ(played(), QStringList({c, c}));
}

TEST_F(MediaDialogTest, HoldingFldOrFlupScrollsTheFileListOneLinePerRepeat) {
    const QString many = root + "/many";
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("many")));
    for (int n = 0; n < 30; ++n)
        writeBytes(many + QStringLiteral("/track%1.wav").arg(n, 2, 10, QLatin1Char('0')), "x");
    program->controller.setLastMediaFile(many + "/track00.wav");
    open();
    QListWidget* files = list("files");
    files->setCurrentRow(2);
    // The line at the top of the list (one step of the scroll bar is one line).
    const auto topRow = [files] { return files->verticalScrollBar()->value(); };
    ASSERT_EQ(topRow(), 0);
    ASSERT_EQ(files->indexAt(QPoint(4, 4)).row(), 0);

    // Each repeat of a held button moves the list one line; the selection stays.
    for (int repeat = 0; repeat < 4; ++repeat)
        program->dialog->scrollFilesDown();
    EXPECT_EQ(topRow(), 4);
    EXPECT_EQ(files->indexAt(QPoint(4, 4)).row(), 4);
    program->dialog->scrollFilesUp();
    EXPECT_EQ(topRow(), 3);
    EXPECT_EQ(files->currentRow(), 2);
    // Up at the top and down at the bottom stop there.
    for (int repeat = 0; repeat < 10; ++repeat)
        program->dialog->scrollFilesUp();
    EXPECT_EQ(topRow(), 0);
    for (int repeat = 0; repeat < 40; ++repeat)
        program->dialog->scrollFilesDown();
    EXPECT_EQ(topRow(), files->verticalScrollBar()->maximum());
    EXPECT_TRUE(files->viewport()->rect().contains(files->visualItemRect(files->item(29))));
    files->verticalScrollBar()->setValue(0);

    // Held with the mouse, "FLD" repeats by itself; the first step waits for the first repeat.
    // Released, it stops.
    const auto stillAfterRepeats = [&] {
        const int before = topRow();
        QTest::qWait(3 * MediaDialog::kScrollRepeatMs);
        return topRow() == before;
    };
    QPushButton* down = button(QStringLiteral("FLD"));
    ASSERT_NE(down, nullptr);
    QTest::mousePress(down, Qt::LeftButton);
    EXPECT_EQ(topRow(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topRow() >= 2; }, kPatience));
    QTest::mouseRelease(down, Qt::LeftButton);
    EXPECT_TRUE(stillAfterRepeats()) << "released";
    EXPECT_EQ(files->currentRow(), 2);

    // The keyboard holds FLUP the same way.
    QPushButton* up = button(QStringLiteral("FLUP"));
    ASSERT_NE(up, nullptr);
    const int held = topRow();
    up->setFocus();
    QTest::keyPress(up, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topRow() < held; }, kPatience));
    QTest::keyRelease(up, Qt::Key_Space);
    EXPECT_TRUE(stillAfterRepeats()) << "released";

    // Closing the dialog while a button is held stops its repeat.
    files->verticalScrollBar()->setValue(10);
    QTest::mousePress(down, Qt::LeftButton);
    click(QStringLiteral("OK"));
    EXPECT_FALSE(program->dialog->isVisible());
    EXPECT_TRUE(stillAfterRepeats()) << "closed while held";
}

TEST_F(MediaDialogTest, MemoFollowsThePlaylistOnceShownAndTheDialogKeepsItsPlace) {
    program->list.setLines({b});
    MediaDialog& dialog = program->createDialog();
    // Not shown yet: the copy waits for the first showing.
    EXPECT_EQ(memo(), QStringList());
    dialog.showFromMenu();
    EXPECT_TRUE(program->shownFromMenu);
    EXPECT_EQ(memo(), QStringList({b}));

    // Hidden by OK, browsed elsewhere before; the copy still follows the list.
    doubleClick("folders", QStringLiteral("sub1"));
    click(QStringLiteral("OK"));
    EXPECT_FALSE(dialog.isVisible());
    program->list.append(c);
    EXPECT_EQ(memo(), QStringList({b, c}));
    // Typing in the copy changes nothing.
    QTest::keyClicks(playlistCopy(), QStringLiteral("xyz"));
    EXPECT_EQ(playlist(), QStringList({b, c}));

    dialog.showFromMenu();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.browser().folder(), music + "/sub1");
    EXPECT_EQ(memo(), QStringList({b, c}));

    // Destroyed at the end of the program: the flag goes.
    program->dialog.reset();
    EXPECT_FALSE(program->shownFromMenu);
}

TEST_F(MediaDialogTest, AListFileThatCannotBeWrittenIsReportedAndTheListGoesOnInMemory) {
    // The playlist's folder is a plain file: "liste.txt" cannot be created.
    writeBytes(root + "/blocked", "no folder");
    program.reset();
    program = std::make_unique<Program>(root + "/blocked/liste.txt");
    program->controller.setLastMediaFile(a);
    MediaDialog& dialog = open();
    QSignalSpy failed(&dialog, &MediaDialog::listWriteFailed);
    doubleClick("files", QStringLiteral("a.wav"));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().contains(QStringLiteral("liste.txt")));
    EXPECT_EQ(playlist(), QStringList({a}));
    click(QStringLiteral("Öffnen"));
    click(QStringLiteral("btClear"));
    EXPECT_EQ(failed.count(), 3);
    EXPECT_EQ(playlist(), QStringList());
}

} // namespace
