// The instrument window with the tools around it, all windows created as the program does:
// the touch menu opened by a double click on the face and the window each of its buttons
// leads to, a place saved through the menu and the keyboard and recognised by the next fix,
// the speed warning's beep, the multimedia dialog's copy of the playlist, and one error box
// per run of the same failure.

#include "files/line_list.h"
#include "files/list_text.h"
#include "instrument_window_fixture.h"
#include "media_fixture.h"
#include "qt_printers.h"
#include "serial/serial_port.h"
#include "small_file_system.h"
#include "ui/dialogs/keyboard_dialog.h"
#include "ui/dialogs/media_dialog.h"
#include "ui/dialogs/odometer_dialog.h"
#include "ui/dialogs/place_dialog.h"
#include "ui/dialogs/speed_warning_dialog.h"
#include "ui/dialogs/tachograph_window.h"
#include "ui/dialogs/touch_menu.h"
#include "ui/face_mirror.h"
#include "ui/face_paint_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rovan {
namespace {

using namespace test;

class InstrumentWindowTools : public InstrumentWindowTest {
protected:
    TouchMenu& menu() { return windows->touchMenu(); }

    // Double-clicks the face and runs `steps` while the touch menu's modal loop runs. A menu
    // or keyboard still open after a while is closed, so a fault fails the test instead of
    // hanging it.
    void doubleClickFace(std::function<void()> steps) {
        bool opened = false;
        QTimer::singleShot(0, &menu(), [this, &opened, steps = std::move(steps)] {
            opened = menu().isVisible() && QApplication::activeModalWidget() == &menu();
            steps();
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            ADD_FAILURE() << "still open";
            windows->keyboard().reject();
            menu().reject();
        });
        watchdog.start(15000);
        QTest::mouseDClick(&instrument().faceView(), Qt::LeftButton, {}, QPoint(90, 90));
        EXPECT_TRUE(opened) << "the touch menu runs modally";
        EXPECT_FALSE(menu().isVisible());
    }

    // Inside the menu: "Position\nSpeichern!", the name "T" typed on the keyboard, "OK".
    void saveT() {
        KeyboardDialog& keyboard = windows->keyboard();
        QTimer::singleShot(0, &keyboard, [&keyboard] {
            auto* name = keyboard.findChild<QLineEdit*>();
            ASSERT_NE(name, nullptr);
            QTest::keyClicks(name, QStringLiteral("T"));
            click(keyboard, QStringLiteral("OK"));
        });
        click(menu(), QStringLiteral("Position\nSpeichern!"));
    }

    // The tools the menu leads to, and whether each is on screen.
    std::vector<std::pair<const char*, QWidget*>> tools() {
        return {{"odometer", &windows->odometer()},
                {"chart", &windows->chart()},
                {"multimedia", &windows->mediaDialog()},
                {"tempo", &windows->speedWarningDialog()}};
    }

    // The multimedia dialog's copy of the playlist.
    QString playlistCopy() {
        auto* copy = windows->mediaDialog().findChild<QPlainTextEdit*>();
        return copy != nullptr ? copy->toPlainText() : QStringLiteral("<no playlist copy>");
    }

    // The data folder replaced by a plain file, so that no list can be written; and back.
    void breakDataFolder() {
        ASSERT_TRUE(QDir().rename(dataPath, dataPath + QStringLiteral(".away")));
        QFile blocker(dataPath);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    void repairDataFolder() {
        ASSERT_TRUE(QFile::remove(dataPath));
        ASSERT_TRUE(QDir().rename(dataPath + QStringLiteral(".away"), dataPath));
    }

    // Error boxes on screen now, which are then closed.
    int takeErrorBoxes() {
        processEventsFor(50);
        const QList<QMessageBox*> boxes = errorBoxes();
        for (QMessageBox* box : boxes)
            box->close();
        return static_cast<int>(boxes.size());
    }
};

TEST_F(InstrumentWindowTools, EveryWindowIsCreatedHiddenAndThePortIsOnFromTheMenusCreation) {
    start();
    for (const auto& [name, window] : tools())
        EXPECT_FALSE(window->isVisible()) << name;
    EXPECT_FALSE(menu().isVisible());
    EXPECT_FALSE(windows->keyboard().isVisible());
    EXPECT_FALSE(windows->placeDialog().isVisible());
    EXPECT_TRUE(instrument().serialPort().Active());
    EXPECT_EQ(fake->snapshot().openCalls, 1) << "switched on once, by the touch menu";
    EXPECT_FALSE(instrument().lists().mediaDialogShown());
}

// Each button of the touch menu, from a double click on the face: the window it leads to
// comes up, and only that one.
TEST_F(InstrumentWindowTools, ADoubleClickOpensTheTouchMenuAndEachButtonItsWindow) {
    Settings s = firstStartSettings();
    s.tempoLimit = 120;
    s.tempoOn = true;
    storeSettings(s);
    start();

    struct Row {
        QString button;
        const char* opens; // nullptr: nothing
    };
    const Row rows[] = {
        {QStringLiteral("Zurück"), nullptr},
        {QStringLiteral("Kilometer-\nzähler"), "odometer"},
        {QStringLiteral("Fahrten-\nschreiber"), "chart"},
        {QStringLiteral("Multimedia"), "multimedia"},
        {QStringLiteral("Tempomat"), "tempo"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button.toStdString());
        for (const auto& [name, window] : tools())
            window->hide();
        doubleClickFace([&] { click(menu(), row.button); });
        // Without a fix the menu is given the no-position key and course 0.
        EXPECT_EQ(menu().key(), QStringLiteral("0-0"));
        EXPECT_EQ(menu().courseText(), QStringLiteral("0"));
        for (const auto& [name, window] : tools()) {
            const bool wanted = row.opens != nullptr && QLatin1String(row.opens) == name;
            EXPECT_EQ(window->isVisible(), wanted) << name;
        }
    }
    EXPECT_TRUE(instrument().lists().mediaDialogShown());
    // The speed-warning dialog edits the window's values.
    EXPECT_EQ(windows->speedWarningDialog().tempoLimit(), 120);
    EXPECT_TRUE(windows->speedWarningDialog().tempoOn());
    EXPECT_FALSE(windows->placeDialog().isVisible());
}

// A place saved through the menu and the keyboard at the spot of the last fix; the next
// fix on that spot after the menu has closed shows it in the current-position dialog, which
// cannot be closed until a fix elsewhere arrives. While the menu is open the dialog stays
// out of its way.
TEST_F(InstrumentWindowTools, APlaceSavedThroughTheMenuIsRecognisedByTheNextFixOnThatSpot) {
    start();
    receiveAndRedraw(gga(0) + rmc(0, "123.5"));
    const QString key = QString::fromStdString(instrument().nav().positionKey);
    ASSERT_NE(key, QStringLiteral("0-0"));
    PlaceDialog& dialog = windows->placeDialog();

    doubleClickFace([&] {
        saveT();
        EXPECT_TRUE(menu().isVisible()) << "saving leaves the menu open";
        receiveAndRedraw(gga(1) + rmc(1)); // still standing on the new place
        EXPECT_FALSE(dialog.isVisible()) << "not over the open menu";
        click(menu(), QStringLiteral("Zurück"));
    });
    EXPECT_EQ(menu().key(), key);
    const QString course =
        QStringLiteral("123") + QLocale::system().decimalPoint() + QStringLiteral("5");
    ASSERT_EQ(instrument().lists().places().lines(),
              QStringList{key + QStringLiteral("=T###") + course});
    for (const auto& [name, window] : tools())
        EXPECT_FALSE(window->isVisible()) << name;
    EXPECT_FALSE(dialog.isVisible()) << "only a fix after the menu shows it";

    QPushButton* close = buttonCaptioned(dialog, QStringLiteral("Schließen"));
    ASSERT_NE(close, nullptr);
    receiveAndRedraw(gga(2) + rmc(2));
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("T")));
    EXPECT_FALSE(close->isEnabled()) << "standing on the place";
    EXPECT_EQ(instrument().nav().matchedPlaceKey, key.toStdString());

    // Opened again on the place: the dialog steps aside for the menu and is back after it.
    doubleClickFace([&] {
        EXPECT_FALSE(dialog.isVisible());
        receiveAndRedraw(gga(3) + rmc(3));
        EXPECT_FALSE(dialog.isVisible());
        click(menu(), QStringLiteral("Zurück"));
    });
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(close->isEnabled());

    receiveAndRedraw(gga(4, "250.0", kElsewhere) + rmc(4, "90.0", "54.0", kElsewhere));
    EXPECT_TRUE(close->isEnabled()) << "moved on";
    EXPECT_TRUE(dialog.isVisible()) << "the driver closes it";
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

// The speed warning set in its dialog: over the limit the counting beeper beeps at once and
// the beep goes on; at or below it the beeps stop. The values are stored at close.
TEST_F(InstrumentWindowTools, TheSpeedWarningSetInItsDialogBeepsOverTheLimitAndIsStored) {
    start();
    doubleClickFace([this] { click(menu(), QStringLiteral("Tempomat")); });
    SpeedWarningDialog& tempo = windows->speedWarningDialog();
    ASSERT_TRUE(tempo.isVisible());
    for (int i = 0; i < 3; ++i)
        click(tempo, QStringLiteral("<")); // 100 -> 70
    click(tempo, QStringLiteral("Tempomat ist aus"));
    click(tempo, QStringLiteral("OK"));
    EXPECT_FALSE(tempo.isVisible());
    EXPECT_EQ(instrument().tempoLimit(), 70);
    EXPECT_TRUE(instrument().tempoOn());
    EXPECT_EQ(beeps, 0) << "the warning acts at the next redraw";

    receiveAndRedraw(gga(0) + rmc(0)); // 100 km/h
    EXPECT_EQ(beeps, 1) << "over the limit: one beep at once";
    EXPECT_TRUE(instrument().warningBeep().beeping());
    receiveAndRedraw(gga(1) + rmc(1));
    EXPECT_EQ(beeps, 1) << "a redraw over the limit keeps the beep's rhythm";
    receiveAndRedraw(gga(2) + rmc(2, "90.0", "20.0")); // 37 km/h
    EXPECT_FALSE(instrument().warningBeep().beeping());

    ASSERT_TRUE(quit());
    EXPECT_EQ(stored().tempoLimit, 70);
    EXPECT_TRUE(stored().tempoOn);
}

// The speedometer match set in the speed-warning dialog: the face shows the GPS speed matched
// (the same pixels as a GPS speed that high without the match) and the warning goes by it,
// while the navigation state, the chart and the odometer keep the GPS speed. Stored at close.
TEST_F(InstrumentWindowTools, TheSpeedometerMatchReachesFaceAndWarningButNotWhatIsCounted) {
    Settings s = firstStartSettings();
    s.tempoLimit = 105;
    s.tempoOn = true;
    s.rotatingCompass = false; // the needle's length shows the speed too
    storeSettings(s);

    // Without the match, 110 km/h from the receiver: over the limit.
    start();
    receiveAndRedraw(gga(0) + rmc(0, "90.0", "59.4")); // 110.0 km/h
    receiveAndRedraw(gga(1) + rmc(1, "90.0", "59.4"));
    EXPECT_EQ(beeps, 1);
    const QImage gps110 = instrument().face().image();
    windows.reset();

    // 100 km/h from the receiver: below the limit until the match says +10 %.
    start();
    receiveAndRedraw(gga(0) + rmc(0)); // 100 km/h
    EXPECT_EQ(beeps, 0);
    EXPECT_NE(instrument().face().image(), gps110);
    doubleClickFace([this] { click(menu(), QStringLiteral("Tempomat")); });
    SpeedWarningDialog& dialog = windows->speedWarningDialog();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.speedoPercent(), 0);
    for (int i = 0; i < 11; ++i)
        click(dialog, QStringLiteral("+"));
    EXPECT_EQ(instrument().speedoPercent(), 10) << "reported at once, stopped at +10 %";
    click(dialog, QStringLiteral("OK"));
    EXPECT_EQ(beeps, 0) << "the match acts at the next redraw";

    receiveAndRedraw(gga(1) + rmc(1));
    EXPECT_EQ(beeps, 1) << "110 km/h shown: over the limit";
    EXPECT_EQ(instrument().face().image(), gps110);
    EXPECT_DOUBLE_EQ(instrument().nav().speedKmh, 100.0);
    EXPECT_DOUBLE_EQ(windows->chart().history().samples().back().speedKmh, 100.0);
    EXPECT_NEAR(instrument().counters().tripKm, 0.05556, 1e-9) << "two RMCs at 100 km/h";

    // The dialog opens with the window's value.
    doubleClickFace([this] { click(menu(), QStringLiteral("Tempomat")); });
    EXPECT_EQ(dialog.speedoPercent(), 10);
    click(dialog, QStringLiteral("-"));
    click(dialog, QStringLiteral("OK"));
    ASSERT_TRUE(quit());
    EXPECT_EQ(stored().speedoPercent, 9);
}

// On a mirrored face the presses do what they do on the plain one: a double tap opens the
// touch menu, a right click the popup menu at its usual spot.
TEST_F(InstrumentWindowTools, PressesOnAMirroredFaceWorkAsOnThePlainOne) {
    for (const int mirror : {1, 2}) {
        SCOPED_TRACE(mirror);
        Settings s = firstStartSettings();
        s.mirror = mirror;
        storeSettings(s);
        start();
        receiveAndRedraw(gga(0) + rmc(0));
        ASSERT_EQ(instrument().faceView().mirror(), faceMirror(mirror));

        doubleClickFace([this] { click(menu(), QStringLiteral("Zurück")); });

        QMenu& popup = instrument().popupMenu().menu();
        QPoint openedAt;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(waitUntil([&] { return popup.isVisible(); }));
            openedAt = popup.pos();
            popup.close();
        });
        QTest::mousePress(&instrument().faceView(), Qt::RightButton, {}, QPoint(30, 150));
        QTest::mouseRelease(&instrument().faceView(), Qt::RightButton, {}, QPoint(30, 150));
        EXPECT_EQ(openedAt, QPoint(50 + 190 - 40, 10 + 190 - 40));
        windows.reset();
    }
}

// Over the limit the beep repeats at its interval (shortened here, two seconds in the
// program) while fixes keep coming, until a fix at or below the limit.
TEST_F(InstrumentWindowTools, TheWarningBeepRepeatsUntilAFixBelowTheLimit) {
    beepIntervalMs = 20;
    Settings s = firstStartSettings();
    s.tempoLimit = 70;
    s.tempoOn = true;
    storeSettings(s);
    start();
    receiveAndRedraw(gga(0) + rmc(0)); // 100 km/h
    ASSERT_TRUE(waitUntil([&] { return beeps >= 3; }));
    receiveAndRedraw(gga(1) + rmc(1));
    const int before = beeps;
    ASSERT_TRUE(waitUntil([&] { return beeps >= before + 2; })) << "a fix over the limit";

    receiveAndRedraw(gga(2) + rmc(2, "90.0", "20.0")); // 37 km/h
    const int silenced = beeps;
    processEventsFor(100);
    EXPECT_EQ(beeps, silenced);
}

TEST_F(InstrumentWindowTools,
       TheMultimediaDialogsPlaylistCopyFollowsThePlaylistOnceItHasBeenShown) {
    start();
    const QString a = QStringLiteral("/music/a.mp3");
    const QString b = QStringLiteral("/music/b.mp3");
    ASSERT_TRUE(instrument().lists().playlistLines().append(a).ok);
    EXPECT_EQ(playlistCopy(), QString()) << "not shown yet";

    doubleClickFace([this] { click(menu(), QStringLiteral("Multimedia")); });
    MediaDialog& dialog = windows->mediaDialog();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_TRUE(instrument().lists().mediaDialogShown());
    EXPECT_EQ(playlistCopy(), a);

    ASSERT_TRUE(instrument().lists().playlistLines().append(b).ok);
    EXPECT_EQ(playlistCopy(), a + QLatin1Char('\n') + b);

    click(dialog, QStringLiteral("OK"));
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(instrument().lists().playlistLines().removeAt(0).ok);
    EXPECT_EQ(playlistCopy(), b) << "followed while hidden, too";

    // "btClear" empties the list and forgets the last file; the close then stores the drive.
    click(dialog, QStringLiteral("btClear"));
    EXPECT_EQ(playlistCopy(), QString());
    ASSERT_TRUE(quit());
    EXPECT_FALSE(instrument().lists().mediaDrive().isEmpty());
    EXPECT_EQ(stored().lastMediaFile, instrument().lists().mediaDrive());
}

// A list file that cannot be written is reported once per run of failures, whoever made
// the change; a success in between starts a new run.
TEST_F(InstrumentWindowTools, AFailingListWriteIsShownOncePerRunOfFailures) {
    start();

    // "orte.rvn", saved through the menu four times.
    doubleClickFace([this] {
        breakDataFolder();
        saveT();
        processEventsFor(50);
        ASSERT_EQ(errorBoxes().size(), 1);
        // On the middle of the screen, not over the instrument in its corner.
        const QPoint middle = instrument().screen()->availableGeometry().center();
        EXPECT_LE((errorBoxes().front()->frameGeometry().center() - middle).manhattanLength(), 2);
        EXPECT_EQ(takeErrorBoxes(), 1);
        saveT();
        EXPECT_EQ(takeErrorBoxes(), 0) << "the same failure again";
        repairDataFolder();
        saveT();
        EXPECT_EQ(takeErrorBoxes(), 0) << "written";
        breakDataFolder();
        saveT();
        EXPECT_EQ(takeErrorBoxes(), 1) << "a new run";
        repairDataFolder();
        click(menu(), QStringLiteral("Zurück"));
    });
    EXPECT_EQ(instrument().lists().places().count(), 4) << "kept in memory";

    // "liste.txt", from the end of a track and from the multimedia dialog.
    ASSERT_TRUE(instrument().lists().playlistLines().append(QStringLiteral("/music/a.mp3")).ok);
    breakDataFolder();
    instrument().lists().playlist().trackPlayedToEnd(); // the track ended: line 0 goes
    EXPECT_EQ(takeErrorBoxes(), 1);
    EXPECT_TRUE(instrument().lists().playlistLines().isEmpty());
    buttonCaptioned(windows->mediaDialog(), QStringLiteral("btClear"))->click();
    EXPECT_EQ(takeErrorBoxes(), 0) << "the same file, the same failure";
    repairDataFolder();
    buttonCaptioned(windows->mediaDialog(), QStringLiteral("btClear"))->click();
    EXPECT_EQ(takeErrorBoxes(), 0);
    breakDataFolder();
    buttonCaptioned(windows->mediaDialog(), QStringLiteral("btClear"))->click();
    const QList<QMessageBox*> boxes = errorBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front()->text().contains(QStringLiteral("liste.txt")));
    takeErrorBoxes();
    repairDataFolder();
}

// On a full disk, "Löschen!" on one place leaves "orte.rvn" as it was (it used to empty the
// file, erasing the other places too, with no box); the driver sees one box for the run of
// failures, and once there is room again the next change writes the list.
TEST_F(InstrumentWindowTools, DeletingAPlaceOnAFullDiskKeepsTheFileAndShowsOneBox) {
    test::SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    dataPath = disk.path();
    const QString orte = disk.filePath(QStringLiteral("orte.rvn"));
    start();
    receiveAndRedraw(gga(0) + rmc(0));
    const QString key = QString::fromStdString(instrument().nav().positionKey);
    ASSERT_TRUE(instrument()
                    .lists()
                    .places()
                    .setLines({key + QStringLiteral("=Hier###90"),
                               QStringLiteral("4800-1100=Anderswo###0")})
                    .ok);
    QFile file(orte);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray both = file.readAll();
    file.close();
    ASSERT_TRUE(disk.fillLeaving(0));

    PlaceDialog& dialog = windows->placeDialog();
    receiveAndRedraw(gga(1) + rmc(1));
    ASSERT_TRUE(dialog.isVisible()) << "standing on the place";
    click(dialog, QStringLiteral("Löschen!"));
    EXPECT_EQ(instrument().lists().places().count(), 1);
    const QList<QMessageBox*> boxes = errorBoxes();
    ASSERT_EQ(boxes.size(), 1);
    // The box wraps long lines; the reason is whole on one of them or across two.
    const QString said =
        QString(boxes.front()->text()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    EXPECT_TRUE(said.contains(QStringLiteral("der Datenträger ist voll"))) << said.toStdString();
    EXPECT_EQ(takeErrorBoxes(), 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), both) << "both places stay on the disk";
    file.close();

    doubleClickFace([this, &disk] {
        saveT();
        EXPECT_EQ(takeErrorBoxes(), 0) << "the same failure again";
        disk.freeUp();
        saveT();
        EXPECT_EQ(takeErrorBoxes(), 0) << "written";
        click(menu(), QStringLiteral("Zurück"));
    });
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), listText(instrument().lists().places().lines()));
}

// A track that cannot be played is reported once until a track opens again.
// A megabyte-long line in "liste.txt": its box stays short and wholly on the screen, with
// its button within reach of a finger.
TEST_F(InstrumentWindowTools, AnErrorBoxAboutAHugeListLineStaysOnTheScreen) {
    start();
    const QString huge = dir.filePath(QString(1 << 20, QLatin1Char('x')) + QStringLiteral(".mp3"));
    ASSERT_TRUE(instrument().lists().playlistLines().setLines({huge}).ok);
    instrument().lists().playlist().playFrom(QStringLiteral("0"));
    ASSERT_TRUE(waitUntil([this] { return !errorBoxes().isEmpty(); }));
    QMessageBox* box = errorBoxes().front();
    EXPECT_LT(box->text().size(), 1000);
    const QRect area = box->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(box->frameGeometry()))
        << ::testing::PrintToString(box->frameGeometry());
    EXPECT_EQ(takeErrorBoxes(), 1);
}

TEST_F(InstrumentWindowTools, ATrackThatCannotBePlayedIsShownOnceUntilATrackOpens) {
    start();
    const QString missing = dir.filePath(QStringLiteral("missing.mp3"));
    const QString good = dir.filePath(QStringLiteral("good.wav"));
    test::writeWav(good, 20000);
    PlaylistController& playlist = instrument().lists().playlist();

    ASSERT_TRUE(instrument().lists().playlistLines().setLines({missing}).ok);
    playlist.playFrom(QStringLiteral("0"));
    ASSERT_TRUE(waitUntil([this] { return !errorBoxes().isEmpty(); }));
    EXPECT_TRUE(errorBoxes().front()->text().contains(QStringLiteral("missing.mp3")));
    EXPECT_EQ(takeErrorBoxes(), 1);
    playlist.playFrom(QStringLiteral("0"));
    processEventsFor(500);
    EXPECT_EQ(takeErrorBoxes(), 0) << "the same file fails the same way";

    ASSERT_TRUE(instrument().lists().playlistLines().setLines({good, missing}).ok);
    QSignalSpy opened(&instrument().lists().mediaPlayer(), &MediaPlayer::opened);
    playlist.playFrom(QStringLiteral("0"));
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }));
    ASSERT_TRUE(instrument().lists().playlistLines().removeAt(0).ok);
    playlist.playFrom(QStringLiteral("0"));
    EXPECT_TRUE(waitUntil([this] { return !errorBoxes().isEmpty(); })) << "a new run";
    EXPECT_EQ(takeErrorBoxes(), 1);
}

// What the program writes to standard error while it lives (the file descriptor itself, as
// the user's terminal or journal gets it).
class StderrCapture {
public:
    StderrCapture() {
        if (!file_.open())
            return;
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    QStringList lines() {
        restore();
        file_.seek(0);
        return QString::fromLocal8Bit(file_.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void restore() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    QTemporaryFile file_;
    int saved_ = -1;
};

// No sound device: each track is said once (box and standard error), then that nothing in
// the list can be played; the list and "liste.txt" keep every entry.
TEST_F(InstrumentWindowTools, WithoutSoundEveryTrackIsSaidOnceThenThatNothingPlaysAndTheListStays) {
    media.audioOutput = QStringLiteral("pcm");
    media.mpvOptions = {
        {QStringLiteral("ao-pcm-file"), dir.filePath(QStringLiteral("no/such/folder/sound.wav"))}};
    start();
    const QStringList files = {dir.filePath(QStringLiteral("a.wav")),
                               dir.filePath(QStringLiteral("b.wav"))};
    for (const QString& file : files)
        test::writeWav(file, 300);
    ASSERT_TRUE(instrument().lists().playlistLines().setLines(files).ok);
    const QString summary =
        QStringLiteral("Keine Datei der Wiedergabeliste kann abgespielt werden.");

    StderrCapture said;
    QStringList shown;
    instrument().lists().playlist().playFrom(QStringLiteral("0"));
    ASSERT_TRUE(waitUntil([&] {
        for (QMessageBox* box : errorBoxes()) {
            shown.append(box->text());
            box->close();
        }
        return shown.contains(summary);
    }));
    processEventsFor(1000); // time enough for another round to begin
    for (QMessageBox* box : errorBoxes())
        shown.append(box->text());
    takeErrorBoxes();

    ASSERT_EQ(shown.size(), 3) << shown.join(QStringLiteral(" | ")).toStdString();
    for (const QString& file : files) {
        EXPECT_EQ(shown.filter(QFileInfo(file).fileName()).size(), 1)
            << shown.join(QStringLiteral(" | ")).toStdString();
    }
    QStringList playback;
    for (const QString& line : said.lines()) {
        if (line.contains(QStringLiteral("abgespielt")))
            playback.append(line);
    }
    ASSERT_EQ(playback.size(), 3) << playback.join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(playback[i].startsWith(QStringLiteral("rovan: Die Datei %1 kann nicht "
                                                          "abgespielt werden: ")
                                               .arg(files[i])))
            << playback[i].toStdString();
    }
    EXPECT_EQ(playback[2], QStringLiteral("rovan: ") + summary);
    EXPECT_EQ(instrument().lists().playlistLines().lines(), files);
    LineList onDisk(instrument().lists().playlistLines().filePath());
    ASSERT_TRUE(onDisk.load().ok);
    EXPECT_EQ(onDisk.lines(), files);
}

// The real program, standing on a stored place: the current-position dialog is up and
// refuses to close, yet SIGTERM (like "&Beenden") ends the program with the settings written.
TEST(ProgramEnd, TheProgramEndsWhileTheCurrentPositionDialogCannotBeClosed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString recording = dir.filePath(QStringLiteral("standing.nmea"));
    {
        QFile file(recording);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int second = 0; second < 5; ++second)
            file.write(QByteArray::fromStdString(gga(second) + rmc(second, "90.0", "0.0")));
    }
    // The place's key as the decoder makes it.
    QProcess decode;
    decode.start(QStringLiteral(ROVAN_BINARY), {QStringLiteral("--decode"), recording});
    ASSERT_TRUE(decode.waitForFinished(20000));
    const QList<QByteArray> lines = decode.readAllStandardOutput().trimmed().split('\n');
    const QString key = QJsonDocument::fromJson(lines.last()).object()["key"].toString();
    ASSERT_FALSE(key.isEmpty());
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    {
        QFile places(QDir(data).filePath(QStringLiteral("orte.rvn")));
        ASSERT_TRUE(places.open(QIODevice::WriteOnly));
        places.write((key + QStringLiteral("=Hof###90\r\n")).toLatin1());
    }

    const QString config = dir.filePath(QStringLiteral("rovan.ini"));
    QProcess rovan;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ROVAN_TRACE_STARTUP"), QStringLiteral("1"));
    rovan.setProcessEnvironment(env);
    rovan.start(QStringLiteral(ROVAN_BINARY),
                {QStringLiteral("--replay"), recording, QStringLiteral("--speed"),
                 QStringLiteral("max"), QStringLiteral("--config"), config,
                 QStringLiteral("--data-dir"), data});
    ASSERT_TRUE(rovan.waitForStarted(20000));
    QByteArray errors;
    ASSERT_TRUE(waitUntil([&] {
        rovan.waitForReadyRead(10);
        errors += rovan.readAllStandardError();
        return errors.contains("window shown");
    })) << errors.toStdString();
    processEventsFor(1500); // the recording arrives and the dialog comes up

    ASSERT_EQ(::kill(static_cast<pid_t>(rovan.processId()), SIGTERM), 0);
    const bool ended = rovan.waitForFinished(20000);
    if (!ended) {
        rovan.kill();
        rovan.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "still running";
    EXPECT_EQ(rovan.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(rovan.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(config)) << "settings written at close";
}

} // namespace
} // namespace rovan
