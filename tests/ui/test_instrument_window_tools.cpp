// The instrument window with the tools around it, all windows created as the program does:
// the touch menu opened by a double click on the face and the window each of its buttons
// leads to, a place saved through the menu and the keyboard and recognised by the next fix,
// the speed warning's beep, the multimedia dialog's copy of the playlist, and one error box
// per run of the same failure.

#include "media_fixture.h"
#include "ui/face_paint_box.h"
#include "ui/dialogs/keyboard_dialog.h"
#include "ui/dialogs/odometer_dialog.h"
#include "ui/dialogs/touch_menu.h"
#include "ui/dialogs/speed_warning_dialog.h"
#include "ui/dialogs/tachograph_window.h"
#include "files/line_list.h"
#include "files/list_text.h"
#include "ui/dialogs/media_dialog.h"
#include "ui/dialogs/place_dialog.h"
#include "qt_printers.h"
#include "serial/serial_port.h"
#include "small_file_system.h"
#include "instrument_window_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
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

class MainWindowTools : public MainWindowTest {
protected:
    TouchMenu& menu() { return windows->menu(); }

    static QPushButton* buttonOf(QWidget& window, const char* name) {
        return window.findChild<QPushButton*>(QLatin1String(name));
    }
    static void click(QWidget& window, const char* name) {
        QPushButton* button = buttonOf(window, name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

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
        QTest::mouseDClick(&form().PaintBox1(), Qt::LeftButton, {}, QPoint(90, 90));
        EXPECT_TRUE(opened) << "the touch menu runs modally";
        EXPECT_FALSE(menu().isVisible());
    }

    // Inside the menu: "Position\nSpeichern!", the name "T" typed on the keyboard, "OK".
    void saveT() {
        KeyboardDialog& keyboard = windows->keyboard();
        QTimer::singleShot(0, &keyboard, [this, &keyboard] {
            for (int i = 0; i < 4; ++i) // key 8: t u v T
                click(keyboard, "SpeedButton8");
            keyboard.Timer1Timer();
            click(keyboard, "OKBtn");
        });
        click(menu(), "SpeedButton1");
    }

    // The tools the menu leads to, and whether each is on screen.
    std::vector<std::pair<const char*, QWidget*>> tools() {
        return {{"odometer", &windows->odometer()},
                {"chart", &windows->chart()},
                {"multimedia", &windows->mediaDialog()},
                {"tempo", &windows->tempo()}};
    }

    QString memo1() {
        auto* memo = windows->mediaDialog().findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        return memo != nullptr ? memo->toPlainText() : QStringLiteral("<no Memo1>");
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
    static int takeErrorBoxes() {
        processEventsFor(50);
        const QList<QMessageBox*> boxes = errorBoxes();
        for (QMessageBox* box : boxes)
            box->close();
        return static_cast<int>(boxes.size());
    }
};

TEST_F(MainWindowTools, EveryWindowIsCreatedHiddenAndThePortIsOnFromTheMenusCreation) {
    start();
    for (const auto& [name, window] : tools())
        EXPECT_FALSE(window->isVisible()) << name;
    EXPECT_FALSE(menu().isVisible());
    EXPECT_FALSE(windows->keyboard().isVisible());
    EXPECT_FALSE(windows->positionDialog().isVisible());
    EXPECT_TRUE(form().SerialPort1().Active());
    EXPECT_EQ(fake->snapshot().openCalls, 1) << "switched on once, by the touch menu";
    EXPECT_FALSE(form().mmDialogShown());
}

// Each button of the touch menu, from a double click on the face: the window it leads to
// comes up, and only that one.
TEST_F(MainWindowTools, ADoubleClickOpensTheTouchMenuAndEachButtonItsWindow) {
    Settings s = firstStartSettings();
    s.tempoLimit = 120;
    s.tempoOn = true;
    storeSettings(s);
    start();

    struct Row {
        const char* button;
        const char* opens; // nullptr: nothing
    };
    const Row rows[] = {
        {"SpeedButton2", nullptr},      // "Zurück"
        {"SpeedButton3", "odometer"},   // "Kilometer-\nzähler"
        {"SpeedButton4", "chart"},      // "Fahrten-\nschreiber"
        {"SpeedButton5", "multimedia"}, // "Multimedia"
        {"SpeedButton6", "tempo"},      // "Tempomat"
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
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
    EXPECT_TRUE(form().mmDialogShown());
    // The speed-warning dialog edits the window's values.
    EXPECT_EQ(windows->tempo().tempoLimit(), 120);
    EXPECT_TRUE(windows->tempo().tempoOn());
    EXPECT_FALSE(windows->positionDialog().isVisible());
}

// A place saved through the menu and the keyboard at the spot of the last fix; the next
// fix on that spot after the menu has closed shows it in the current-position dialog, which
// cannot be closed until a fix elsewhere arrives. While the menu is open the dialog stays
// out of its way.
TEST_F(MainWindowTools, APlaceSavedThroughTheMenuIsRecognisedByTheNextFixOnThatSpot) {
    start();
    receiveAndRedraw(gga(0) + rmc(0, "123.5"));
    const QString key = QString::fromStdString(form().nav().positionKey);
    ASSERT_NE(key, QStringLiteral("0-0"));
    PlaceDialog& dialog = windows->positionDialog();

    doubleClickFace([&] {
        saveT();
        EXPECT_TRUE(menu().isVisible()) << "saving leaves the menu open";
        receiveAndRedraw(gga(1) + rmc(1)); // still standing on the new place
        EXPECT_FALSE(dialog.isVisible()) << "not over the open menu";
        click(menu(), "SpeedButton2");
    });
    EXPECT_EQ(menu().key(), key);
    const QString course =
        QStringLiteral("123") + QLocale::system().decimalPoint() + QStringLiteral("5");
    ASSERT_EQ(form().mmOrte().lines(), QStringList{key + QStringLiteral("=T###") + course});
    for (const auto& [name, window] : tools())
        EXPECT_FALSE(window->isVisible()) << name;
    EXPECT_FALSE(dialog.isVisible()) << "only a fix after the menu shows it";

    QPushButton* close = buttonOf(dialog, "Button1");
    ASSERT_NE(close, nullptr);
    receiveAndRedraw(gga(2) + rmc(2));
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("T"));
    EXPECT_FALSE(close->isEnabled()) << "standing on the place";
    EXPECT_EQ(form().nav().matchedPlaceKey, key.toStdString());

    // Opened again on the place: the dialog steps aside for the menu and is back after it.
    doubleClickFace([&] {
        EXPECT_FALSE(dialog.isVisible());
        receiveAndRedraw(gga(3) + rmc(3));
        EXPECT_FALSE(dialog.isVisible());
        click(menu(), "SpeedButton2");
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
// Timer3 keeps beeping; at or below it the beeps stop. The values are stored at close.
TEST_F(MainWindowTools, TheSpeedWarningSetInItsDialogBeepsOverTheLimitAndIsStored) {
    start();
    doubleClickFace([this] { click(menu(), "SpeedButton6"); });
    SpeedWarningDialog& tempo = windows->tempo();
    ASSERT_TRUE(tempo.isVisible());
    for (int i = 0; i < 3; ++i)
        click(tempo, "SpeedButton1"); // "<": 100 -> 70
    click(tempo, "SpeedButton3");     // on
    click(tempo, "OKBtn");
    EXPECT_FALSE(tempo.isVisible());
    EXPECT_EQ(form().tempoLimit(), 70);
    EXPECT_TRUE(form().tempoOn());
    EXPECT_EQ(beeps, 0) << "the warning acts at the next redraw";

    receiveAndRedraw(gga(0) + rmc(0)); // 100 km/h
    EXPECT_EQ(beeps, 1) << "over the limit: one beep at once";
    EXPECT_TRUE(form().Timer3().isActive());
    EXPECT_EQ(form().Timer3().interval(), 2000);
    receiveAndRedraw(gga(1) + rmc(1));
    EXPECT_EQ(beeps, 1) << "a redraw over the limit keeps the timer's rhythm";
    // Each tick of Timer3 beeps (a short interval spares the test the two seconds).
    form().Timer3().setInterval(20);
    form().Timer3().start();
    ASSERT_TRUE(waitUntil([&] { return beeps >= 3; }));

    receiveAndRedraw(gga(2) + rmc(2, "90.0", "20.0")); // 37 km/h
    EXPECT_FALSE(form().Timer3().isActive());
    const int silenced = beeps;
    processEventsFor(100);
    EXPECT_EQ(beeps, silenced);

    ASSERT_TRUE(quit());
    EXPECT_EQ(stored().tempoLimit, 70);
    EXPECT_TRUE(stored().tempoOn);
}

TEST_F(MainWindowTools, TheMultimediaDialogsMemoFollowsThePlaylistOnceItHasBeenShown) {
    start();
    const QString a = QStringLiteral("/music/a.mp3");
    const QString b = QStringLiteral("/music/b.mp3");
    ASSERT_TRUE(form().mmPlay().append(a).ok);
    EXPECT_EQ(memo1(), QString()) << "not shown yet";

    doubleClickFace([this] { click(menu(), "SpeedButton5"); });
    MediaDialog& dialog = windows->mediaDialog();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_TRUE(form().mmDialogShown());
    EXPECT_EQ(memo1(), a);

    ASSERT_TRUE(form().mmPlay().append(b).ok);
    EXPECT_EQ(memo1(), a + QLatin1Char('\n') + b);

    click(dialog, "OKBtn");
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(form().mmPlay().removeAt(0).ok);
    EXPECT_EQ(memo1(), b) << "followed while hidden, too";

    // "btClear" empties the list and forgets the last file; the close then stores the drive.
    click(dialog, "btClear");
    EXPECT_EQ(memo1(), QString());
    ASSERT_TRUE(quit());
    EXPECT_FALSE(form().mediaDrive().isEmpty());
    EXPECT_EQ(stored().lastMediaFile, form().mediaDrive());
}

// A list file that cannot be written is reported once per run of failures, whoever made
// the change; a success in between starts a new run.
TEST_F(MainWindowTools, AFailingListWriteIsShownOncePerRunOfFailures) {
    start();

    // "orte.rvn", saved through the menu four times.
    doubleClickFace([this] {
        breakDataFolder();
        saveT();
        processEventsFor(50);
        ASSERT_EQ(errorBoxes().size(), 1);
        // On the middle of the screen, not over the instrument in its corner.
        const QPoint middle = form().screen()->availableGeometry().center();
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
        click(menu(), "SpeedButton2");
    });
    EXPECT_EQ(form().mmOrte().count(), 4) << "kept in memory";

    // "liste.txt", from the end of a track and from the multimedia dialog.
    ASSERT_TRUE(form().mmPlay().append(QStringLiteral("/music/a.mp3")).ok);
    breakDataFolder();
    form().playlist().MediaPlayer1Notify(); // the track ended: line 0 goes
    EXPECT_EQ(takeErrorBoxes(), 1);
    EXPECT_TRUE(form().mmPlay().isEmpty());
    windows->mediaDialog().btClearClick();
    EXPECT_EQ(takeErrorBoxes(), 0) << "the same file, the same failure";
    repairDataFolder();
    windows->mediaDialog().btClearClick();
    EXPECT_EQ(takeErrorBoxes(), 0);
    breakDataFolder();
    windows->mediaDialog().btClearClick();
    const QList<QMessageBox*> boxes = errorBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front()->text().contains(QStringLiteral("liste.txt")));
    takeErrorBoxes();
    repairDataFolder();
}

// On a full disk, "Löschen!" on one place leaves "orte.rvn" as it was (it used to empty the
// file, erasing the other places too, with no box); the driver sees one box for the run of
// failures, and once there is room again the next change writes the list.
TEST_F(MainWindowTools, DeletingAPlaceOnAFullDiskKeepsTheFileAndShowsOneBox) {
    test::SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    dataPath = disk.path();
    const QString orte = disk.filePath(QStringLiteral("orte.rvn"));
    start();
    receiveAndRedraw(gga(0) + rmc(0));
    const QString key = QString::fromStdString(form().nav().positionKey);
    ASSERT_TRUE(form()
                    .mmOrte()
                    .setLines({key + QStringLiteral("=Hier###90"),
                               QStringLiteral("4800-1100=Anderswo###0")})
                    .ok);
    QFile file(orte);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray both = file.readAll();
    file.close();
    ASSERT_TRUE(disk.fillLeaving(0));

    PlaceDialog& dialog = windows->positionDialog();
    receiveAndRedraw(gga(1) + rmc(1));
    ASSERT_TRUE(dialog.isVisible()) << "standing on the place";
    click(dialog, "Button2");
    EXPECT_EQ(form().mmOrte().count(), 1);
    const QList<QMessageBox*> boxes = errorBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front()->text().contains(QStringLiteral("der Datenträger ist voll")))
        << boxes.front()->text().toStdString();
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
        click(menu(), "SpeedButton2");
    });
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), listText(form().mmOrte().lines()));
}

// A track that cannot be played is reported once until a track opens again.
// A megabyte-long line in "liste.txt": its box stays short and wholly on the screen, with
// its button within reach of a finger.
TEST_F(MainWindowTools, AnErrorBoxAboutAHugeListLineStaysOnTheScreen) {
    start();
    const QString huge = dir.filePath(QString(1 << 20, QLatin1Char('x')) + QStringLiteral(".mp3"));
    ASSERT_TRUE(form().mmPlay().setLines({huge}).ok);
    form().playlist().PlayList(QStringLiteral("0"));
    ASSERT_TRUE(waitUntil([] { return !errorBoxes().isEmpty(); }));
    QMessageBox* box = errorBoxes().front();
    EXPECT_LT(box->text().size(), 1000);
    const QRect area = box->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(box->frameGeometry()))
        << ::testing::PrintToString(box->frameGeometry());
    EXPECT_EQ(takeErrorBoxes(), 1);
}

TEST_F(MainWindowTools, ATrackThatCannotBePlayedIsShownOnceUntilATrackOpens) {
    start();
    const QString missing = dir.filePath(QStringLiteral("missing.mp3"));
    const QString good = dir.filePath(QStringLiteral("good.wav"));
    test::writeWav(good, 20000);
    PlaylistController& playlist = form().playlist();

    ASSERT_TRUE(form().mmPlay().setLines({missing}).ok);
    playlist.PlayList(QStringLiteral("0"));
    ASSERT_TRUE(waitUntil([] { return !errorBoxes().isEmpty(); }));
    EXPECT_TRUE(errorBoxes().front()->text().contains(QStringLiteral("missing.mp3")));
    EXPECT_EQ(takeErrorBoxes(), 1);
    playlist.PlayList(QStringLiteral("0"));
    processEventsFor(500);
    EXPECT_EQ(takeErrorBoxes(), 0) << "the same file fails the same way";

    ASSERT_TRUE(form().mmPlay().setLines({good, missing}).ok);
    QSignalSpy opened(&form().MediaPlayer1(), &MediaPlayer::opened);
    playlist.PlayList(QStringLiteral("0"));
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }));
    ASSERT_TRUE(form().mmPlay().removeAt(0).ok);
    playlist.PlayList(QStringLiteral("0"));
    EXPECT_TRUE(waitUntil([] { return !errorBoxes().isEmpty(); })) << "a new run";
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
TEST_F(MainWindowTools, WithoutSoundEveryTrackIsSaidOnceThenThatNothingPlaysAndTheListStays) {
    media.audioOutput = QStringLiteral("pcm");
    media.mpvOptions = {
        {QStringLiteral("ao-pcm-file"), dir.filePath(QStringLiteral("no/such/folder/sound.wav"))}};
    start();
    const QStringList files = {dir.filePath(QStringLiteral("a.wav")),
                               dir.filePath(QStringLiteral("b.wav"))};
    for (const QString& file : files)
        test::writeWav(file, 300);
    ASSERT_TRUE(form().mmPlay().setLines(files).ok);
    const QString summary =
        QStringLiteral("Keine Datei der Wiedergabeliste kann abgespielt werden.");

    StderrCapture said;
    QStringList shown;
    form().playlist().PlayList(QStringLiteral("0"));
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
    EXPECT_EQ(form().mmPlay().lines(), files);
    LineList onDisk(form().mmPlay().filePath());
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
