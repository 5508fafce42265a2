#include "nmea/nav_state.h"
#include "files/line_list.h"
#include "ui/dialogs/media_dialog.h"
#include "media/media_drive.h"
#include "media/media_player.h"
#include "media/playlist_controller.h"
#include "qt_application.h"
#include "qt_printers.h"
#include "media_fixture.h"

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
using rovan::MediaDialogFields;
using rovan::MediaMode;
using rovan::MediaPlayer;
using rovan::PlaylistController;
using rovan::MediaDialog;
using rovan::test::kPatience;
using rovan::test::silentOutput;
using rovan::test::writeBytes;
using rovan::test::writeWav;

namespace {

[[maybe_unused]] auto* const qtApp =
    ::testing::AddGlobalTestEnvironment(new rovan::test::QtApplication);

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// "liste.txt" as it must be on disk: every line followed by CR LF (the paths here are ASCII).
QByteArray listFileText(const QStringList& lines) {
    QByteArray text;
    for (const QString& line : lines)
        text += line.toLatin1() + "\r\n";
    return text;
}

// What the main window holds for the dialog: the playlist, the player, the playlist logic,
// the fields the dialog reads and writes, and a change handler of the list that refreshes
// the dialog's copy while mmDialogShown is set, as the main window's does.
struct Program {
    explicit Program(const QString& listFile) : list(listFile) {
        list.setChangeHandler([this] {
            if (mmDialogShown && dialog)
                dialog->copyPlaylist();
        });
    }
    ~Program() { dialog.reset(); }

    MediaDialog& createDialog() {
        MediaDialogFields fields;
        fields.mediaDrive = [this] { return mediaDrive; };
        fields.setMediaDrive = [this](const QString& drive) { mediaDrive = drive; };
        fields.setMmDialogShown = [this](bool shown) { mmDialogShown = shown; };
        dialog = std::make_unique<MediaDialog>(list, player, controller, fields);
        return *dialog;
    }

    LineList list;
    MediaPlayer player{silentOutput()};
    PlaylistController controller{list, player};
    rovan::NavState nav;
    QString mediaDrive = QStringLiteral("/as/derived/at/start");
    bool mmDialogShown = false;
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

    template <class T> T* control(const char* name) const {
        T* widget = program->dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QListWidget* list(const char* name) const { return control<QListWidget>(name); }
    QStringList items(const char* listName) const {
        QStringList texts;
        const QListWidget* widget = list(listName);
        for (int row = 0; widget != nullptr && row < widget->count(); ++row)
            texts.append(widget->item(row)->text());
        return texts;
    }
    QString label(const char* name) const { return control<QLabel>(name)->text(); }
    QStringList memo() const {
        const QString text = control<QPlainTextEdit>("Memo1")->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    void click(const char* button) const {
        QPushButton* widget = control<QPushButton>(button);
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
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
        EXPECT_EQ(control<QCheckBox>("cbEndlos")->isChecked(), loop);
        EXPECT_EQ(program->controller.loopPlaylist(), loop);
        EXPECT_EQ(dialog.browser().folder(), music);
        EXPECT_EQ(label("Label4"), music);
        EXPECT_EQ(items("DirectoryListBox1"), QStringList({"sub1", "sub2"}));
        EXPECT_EQ(items("FileListBox1"), QStringList({"a.wav", "b.wav", "notes.txt"}));
        EXPECT_EQ(control<QComboBox>("DriveComboBox1")->currentText(), rovan::mediaDriveOf(music));
        // Label1 shows mediaDrive as the main window derived it; creation changes nothing.
        EXPECT_EQ(label("Label1"), QStringLiteral("/as/derived/at/start"));
        EXPECT_EQ(program->mediaDrive, QStringLiteral("/as/derived/at/start"));
        EXPECT_FALSE(program->mmDialogShown);
        EXPECT_FALSE(QFile::exists(listFile));
    }
}

TEST_F(MediaDialogTest, CaptionsAndPlacesAreThoseOfTheTouchLayout) {
    MediaDialog& dialog = open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Multimedia"));
    EXPECT_EQ(dialog.size(), QSize(720, 391));
    EXPECT_FALSE(dialog.isModal());
    const struct {
        const char* name;
        QString caption;
        QRect geometry;
    } buttons[] = {
        {"Button1", QStringLiteral("Zurück"), {384, 136, 75, 25}},
        {"Button2", QStringLiteral("Öffnen"), {384, 168, 75, 25}},
        {"FLUP", QStringLiteral("FLUP"), {376, 224, 75, 57}},
        {"FLD", QStringLiteral("FLD"), {376, 320, 75, 57}},
        {"OKBtn", QStringLiteral("OK"), {516, 8, 75, 65}},
        {"btClear", QStringLiteral("btClear"), {517, 80, 75, 73}},
        {"Button3", QStringLiteral("Button3"), {512, 160, 75, 57}},
    };
    for (const auto& button : buttons) {
        const QPushButton* widget = control<QPushButton>(button.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->text(), button.caption) << button.name;
        EXPECT_EQ(widget->geometry(), button.geometry) << button.name;
    }
    EXPECT_TRUE(control<QPushButton>("OKBtn")->isDefault());
    EXPECT_EQ(control<QCheckBox>("cbEndlos")->text(), QStringLiteral("cbEndlos"));
    // Large print for a finger: the browser's lists in "Arial" at 19 pixels, 22 per line.
    for (const char* name : {"DirectoryListBox1", "FileListBox1"}) {
        const QListWidget* widget = list(name);
        EXPECT_EQ(widget->font().pixelSize(), 19) << name;
        EXPECT_EQ(widget->visualItemRect(widget->item(0)).height(), 22) << name;
    }
    EXPECT_EQ(control<QComboBox>("DriveComboBox1")->font().pixelSize(), 19);
    EXPECT_EQ(list("FileListBox1")->geometry(), QRect(16, 224, 353, 153));
    EXPECT_EQ(list("DirectoryListBox1")->geometry(), QRect(16, 48, 353, 169));
}

TEST_F(MediaDialogTest, BrowsesIntoFoldersBackWithZurueckAndAcrossDrives) {
    open();
    const QString drive = rovan::mediaDriveOf(music);
    doubleClick("DirectoryListBox1", QStringLiteral("sub1"));
    EXPECT_EQ(program->dialog->browser().folder(), music + "/sub1");
    EXPECT_EQ(label("Label4"), music + "/sub1");
    EXPECT_EQ(items("DirectoryListBox1"), QStringList());
    EXPECT_EQ(items("FileListBox1"), QStringList({"c.wav"}));
    // The file list read anew sets mediaDrive to the drive in use.
    EXPECT_EQ(program->mediaDrive, drive);
    EXPECT_EQ(label("Label1"), drive);

    click("Button1");
    EXPECT_EQ(program->dialog->browser().folder(), music);
    EXPECT_EQ(items("FileListBox1"), QStringList({"a.wav", "b.wav", "notes.txt"}));
    click("Button1");
    EXPECT_EQ(program->dialog->browser().folder(), root);
    EXPECT_EQ(items("DirectoryListBox1"), QStringList({"data", "music"}));

    // Picking the system drive goes to its top; the drive list follows the folder's volume.
    QComboBox* drives = control<QComboBox>("DriveComboBox1");
    const int system = drives->findText(QStringLiteral("/"));
    ASSERT_GE(system, 0);
    drives->setCurrentIndex(system);
    emit drives->activated(system); // as a pick from the list says it
    EXPECT_EQ(program->dialog->browser().folder(), QStringLiteral("/"));
    EXPECT_EQ(label("Label4"), QStringLiteral("/"));
    EXPECT_EQ(program->mediaDrive, QStringLiteral("/"));
    EXPECT_TRUE(items("DirectoryListBox1").contains(QStringLiteral("tmp")));
    click("Button1"); // at the top "Zurück" stays
    EXPECT_EQ(program->dialog->browser().folder(), QStringLiteral("/"));
    // Nothing of the browsing touched the playlist.
    EXPECT_EQ(playlist(), QStringList());
    EXPECT_FALSE(QFile::exists(listFile));
}

TEST_F(MediaDialogTest, PickingAFileSetsMediaDriveToTheDriveInUse) {
    open();
    program->mediaDrive = QStringLiteral("/elsewhere");
    QListWidget* files = list("FileListBox1");
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                      files->visualItemRect(files->item(1)).center());
    EXPECT_EQ(program->mediaDrive, rovan::mediaDriveOf(music));
    EXPECT_EQ(label("Label1"), rovan::mediaDriveOf(music));
    EXPECT_EQ(playlist(), QStringList()); // a single click adds nothing
}

// The track list "notes.txt" beside the music stays out: it could never be played.
TEST_F(MediaDialogTest, OeffnenAddsTheFoldersMediaFilesInListOrderAndPlaysTheFirst) {
    open();
    EXPECT_TRUE(program->mmDialogShown);
    click("Button2");
    const QStringList expected = {a, b};
    EXPECT_EQ(playlist(), expected);
    EXPECT_EQ(listFileBytes(), listFileText(expected));
    EXPECT_EQ(memo(), expected);
    EXPECT_EQ(label("Label4"), music);
    ASSERT_TRUE(waitForOpened(1));
    EXPECT_EQ(played(), QStringList({a}));

    // Again, in another folder, while a plays: the list grows and line 0 starts anew.
    doubleClick("DirectoryListBox1", QStringLiteral("sub1"));
    click("Button2");
    EXPECT_EQ(playlist(), QStringList({a, b, c}));
    EXPECT_EQ(listFileBytes(), listFileText({a, b, c}));
    ASSERT_TRUE(waitForOpened(2));
    EXPECT_EQ(played(), QStringList({a, a}));

    // An empty folder adds nothing and still starts line 0 anew.
    click("Button1");
    doubleClick("DirectoryListBox1", QStringLiteral("sub2"));
    click("Button2");
    EXPECT_EQ(playlist(), QStringList({a, b, c}));
    ASSERT_TRUE(waitForOpened(3));
    EXPECT_EQ(played(), QStringList({a, a, a}));
}

TEST_F(MediaDialogTest, OeffnenOnAnEmptyFolderWithAnEmptyListStartsNothing) {
    open();
    doubleClick("DirectoryListBox1", QStringLiteral("sub2"));
    click("Button2");
    EXPECT_EQ(playlist(), QStringList());
    EXPECT_FALSE(QFile::exists(listFile));
    EXPECT_EQ(program->player.mode(), MediaMode::NotOpen);
    EXPECT_FALSE(program->controller.isSampling());
}

TEST_F(MediaDialogTest, DoubleClickAppendsAFileAndStartsLineZeroOnlyWhenNothingPlays) {
    open();
    // Nothing plays: the file is appended and, being line 0, starts.
    doubleClick("FileListBox1", QStringLiteral("a.wav"));
    EXPECT_EQ(playlist(), QStringList({a}));
    EXPECT_EQ(listFileBytes(), listFileText({a}));
    EXPECT_EQ(memo(), QStringList({a}));
    EXPECT_EQ(program->player.mode(), MediaMode::Playing);
    ASSERT_TRUE(waitForOpened(1));

    // A track plays: only appended.
    doubleClick("FileListBox1", QStringLiteral("b.wav"));
    EXPECT_EQ(playlist(), QStringList({a, b}));
    EXPECT_EQ(listFileBytes(), listFileText({a, b}));
    ASSERT_TRUE(waitUntilPlaying());
    QTest::qWait(200);
    EXPECT_EQ(played(), QStringList({a}));

    // Paused: appended, and line 0 starts again from its beginning.
    click("Button3");
    ASSERT_EQ(program->player.mode(), MediaMode::Paused);
    doubleClick("FileListBox1", QStringLiteral("notes.txt"));
    EXPECT_EQ(playlist(), QStringList({a, b, notes}));
    EXPECT_EQ(program->player.mode(), MediaMode::Playing);
    ASSERT_TRUE(waitForOpened(2));
    EXPECT_EQ(played(), QStringList({a, a}));
}

TEST_F(MediaDialogTest, ADoubleClickOnNoFileAddsNothing) {
    open();
    QListWidget* files = list("FileListBox1");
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
    doubleClick("DirectoryListBox1", QStringLiteral("sub2"));
    program->dialog->FileListBox1DblClick();

    EXPECT_EQ(playlist(), QStringList());
    EXPECT_FALSE(QFile::exists(listFile));
    EXPECT_EQ(program->player.mode(), MediaMode::NotOpen);
}

TEST_F(MediaDialogTest, PauseHoldsTheTrackAndDoesNotAdvanceTheList) {
    const QString shortTrack = music + "/short.wav";
    writeWav(shortTrack, 1500);
    open();
    doubleClick("FileListBox1", QStringLiteral("short.wav"));
    doubleClick("FileListBox1", QStringLiteral("b.wav")); // appended behind, while it plays
    ASSERT_TRUE(waitUntilPlaying());
    click("Button3");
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
    click("Button3");
    EXPECT_EQ(program->player.mode(), MediaMode::Paused);
}

TEST_F(MediaDialogTest, ClearStopsTheSoundEmptiesListFileAndLastFileButNotThePositionKey) {
    open();
    program->nav.positionKey = "173105-40412";
    program->controller.setResumePosition(QStringLiteral("1234"));
    click("Button2");
    ASSERT_TRUE(waitUntilPlaying());

    click("btClear");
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
    click("btClear");
    EXPECT_EQ(playlist(), QStringList());
}

TEST_F(MediaDialogTest, TheLoopCheckBoxReachesTheControllerForTheNextEndOfATrack) {
    open();
    QCheckBox* loop = control<QCheckBox>("cbEndlos");
    QTest::mouseClick(loop, Qt::LeftButton, {}, QPoint(8, loop->height() / 2));
    EXPECT_TRUE(program->controller.loopPlaylist());
    QTest::mouseClick(loop, Qt::LeftButton, {}, QPoint(8, loop->height() / 2));
    EXPECT_FALSE(program->controller.loopPlaylist());

    // Switched on while the only track plays: at its end it comes round again.
    doubleClick("DirectoryListBox1", QStringLiteral("sub1"));
    doubleClick("FileListBox1", QStringLiteral("c.wav"));
    QTest::mouseClick(loop, Qt::LeftButton, {}, QPoint(8, loop->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->ended.count() >= 1; }, kPatience));
    EXPECT_EQ(playlist(), QStringList({c}));
    EXPECT_EQ(listFileBytes(), listFileText({c}));
    ASSERT_TRUE(waitForOpened(2));
    EXPECT_EQ(played(), QStringList({c, c}));
}

TEST_F(MediaDialogTest, HoldingFldOrFlupScrollsTheFileListOneLinePerTick) {
    const QString many = root + "/many";
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("many")));
    for (int n = 0; n < 30; ++n)
        writeBytes(many + QStringLiteral("/track%1.wav").arg(n, 2, 10, QLatin1Char('0')), "x");
    program->controller.setLastMediaFile(many + "/track00.wav");
    open();
    QListWidget* files = list("FileListBox1");
    files->setCurrentRow(2);
    const auto topRow = [files] { return files->indexAt(QPoint(4, 4)).row(); };
    ASSERT_EQ(topRow(), 0);

    QPushButton* down = control<QPushButton>("FLD");
    QTimer* tFLD = program->dialog->findChild<QTimer*>(QStringLiteral("tFLD"));
    ASSERT_NE(tFLD, nullptr);
    EXPECT_FALSE(tFLD->isActive());
    QTest::mousePress(down, Qt::LeftButton);
    EXPECT_TRUE(tFLD->isActive());
    EXPECT_EQ(tFLD->interval(), 250);
    EXPECT_EQ(topRow(), 0); // the first step waits for the first tick
    // Held for one second: four ticks, four lines.
    for (int tick = 0; tick < 4; ++tick)
        program->dialog->tFLDTimer();
    EXPECT_EQ(topRow(), 4);
    QTest::mouseRelease(down, Qt::LeftButton);
    EXPECT_FALSE(tFLD->isActive());
    EXPECT_EQ(files->currentRow(), 2); // the selection stays

    // The keyboard holds FLUP the same way.
    QPushButton* up = control<QPushButton>("FLUP");
    QTimer* tFLU = program->dialog->findChild<QTimer*>(QStringLiteral("tFLU"));
    ASSERT_NE(tFLU, nullptr);
    up->setFocus();
    QTest::keyPress(up, Qt::Key_Space);
    EXPECT_TRUE(tFLU->isActive());
    program->dialog->tFLUTimer();
    EXPECT_EQ(topRow(), 3);
    QTest::keyRelease(up, Qt::Key_Space);
    EXPECT_FALSE(tFLU->isActive());

    // Up at the top and down at the bottom stop there.
    for (int tick = 0; tick < 10; ++tick)
        program->dialog->tFLUTimer();
    EXPECT_EQ(topRow(), 0);
    for (int tick = 0; tick < 40; ++tick)
        program->dialog->tFLDTimer();
    EXPECT_EQ(files->verticalScrollBar()->value(), files->verticalScrollBar()->maximum());
    EXPECT_TRUE(files->viewport()->rect().contains(files->visualItemRect(files->item(29))));

    // Closing the dialog while a button is held stops its repeat.
    QTest::mousePress(down, Qt::LeftButton);
    click("OKBtn");
    EXPECT_FALSE(program->dialog->isVisible());
    EXPECT_FALSE(tFLD->isActive());
}

TEST_F(MediaDialogTest, MemoFollowsThePlaylistOnceShownAndTheDialogKeepsItsPlace) {
    program->list.setLines({b});
    MediaDialog& dialog = program->createDialog();
    // Not shown yet: the copy waits for the first showing.
    EXPECT_EQ(memo(), QStringList());
    dialog.showFromMenu();
    EXPECT_TRUE(program->mmDialogShown);
    EXPECT_EQ(memo(), QStringList({b}));

    // Hidden by OK, browsed elsewhere before; the copy still follows the list.
    doubleClick("DirectoryListBox1", QStringLiteral("sub1"));
    click("OKBtn");
    EXPECT_FALSE(dialog.isVisible());
    program->list.append(c);
    EXPECT_EQ(memo(), QStringList({b, c}));
    // Typing in the copy changes nothing.
    QTest::keyClicks(control<QPlainTextEdit>("Memo1"), QStringLiteral("xyz"));
    EXPECT_EQ(playlist(), QStringList({b, c}));

    dialog.showFromMenu();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.browser().folder(), music + "/sub1");
    EXPECT_EQ(memo(), QStringList({b, c}));

    // Destroyed at the end of the program: the flag goes.
    program->dialog.reset();
    EXPECT_FALSE(program->mmDialogShown);
}

TEST_F(MediaDialogTest, AListFileThatCannotBeWrittenIsReportedAndTheListGoesOnInMemory) {
    // The playlist's folder is a plain file: "liste.txt" cannot be created.
    writeBytes(root + "/blocked", "no folder");
    program.reset();
    program = std::make_unique<Program>(root + "/blocked/liste.txt");
    program->controller.setLastMediaFile(a);
    MediaDialog& dialog = open();
    QSignalSpy failed(&dialog, &MediaDialog::listWriteFailed);
    doubleClick("FileListBox1", QStringLiteral("a.wav"));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().contains(QStringLiteral("liste.txt")));
    EXPECT_EQ(playlist(), QStringList({a}));
    click("Button2");
    click("btClear");
    EXPECT_EQ(failed.count(), 3);
    EXPECT_EQ(playlist(), QStringList());
}

} // namespace
