// The instrument window with every window of the program, created in start-up order, on the
// fake serial back end: settings at start and close, the popup menu, received blocks
// through the decoder to the face, the odometer and the chart, errors shown in message
// boxes, and closing while the worker waits in a hand-over. The rules the window wires have
// their own tables (tests/settings, tests/trip, test_face_status.cpp, test_keep_on_top.cpp,
// test_error_report.cpp).

#include "media_fixture.h"
#include "ui/dialogs/about_box.h"
#include "ui/altitude_gauge.h"
#include "ui/face_paint_box.h"
#include "ui/instrument_window.h"
#include "ui/dialogs/odometer_dialog.h"
#include "ui/program_windows.h"
#include "settings/settings_store.h"
#include "ui/dialogs/tachograph_window.h"
#include "ui/transparency_alpha.h"
#include "ui/dialogs/nmea_log_window.h"
#include "qt_printers.h"
#include "serial/serial_port.h"
#include "instrument_window_fixture.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace rovan {
namespace {

using namespace test;

const std::string kGsa = sentence("GPGSA,A,3,05,12,15,18,21,24,25,29,,,,,1.8,0.9,1.6");

// A figure as the odometer shows it: one decimal, the locale's separator.
QString figure(const char* digits) {
    return QString::fromLatin1(digits).replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

bool isRed(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

const QStringList kStoredNames = {
    QStringLiteral("Aufzeichnen"), QStringLiteral("Baud"),       QStringLiteral("Com"),
    QStringLiteral("Endlos"),      QStringLiteral("FahrKm"),     QStringLiteral("Fahrzeit"),
    QStringLiteral("Hoehenring"),  QStringLiteral("IsTempo"),    QStringLiteral("KmGes"),
    QStringLiteral("Kompass"),     QStringLiteral("Last"),       QStringLiteral("Lastposi"),
    QStringLiteral("Left"),        QStringLiteral("MaxKmh"),     QStringLiteral("Nacht"),
    QStringLiteral("Nachtpalette"), QStringLiteral("Spiegel"),   QStringLiteral("Standzeit"),
    QStringLiteral("Tacho"),       QStringLiteral("Tempo"),      QStringLiteral("Top"),
    QStringLiteral("Trans"),
};

// The caption of the checked item of a submenu, "" for none.
QString checkedCaption(const QMenu& submenu) {
    for (const QAction* item : submenu.actions()) {
        if (item->isChecked())
            return item->text();
    }
    return {};
}

TEST_F(InstrumentWindowTest, AFirstStartAppliesTheDefaultsAndTheCloseWritesAllValues) {
    ASSERT_FALSE(QFile::exists(configPath));
    start();

    EXPECT_EQ(instrument().pos(), QPoint(50, 10));
    EXPECT_EQ(instrument().size(), QSize(190, 190));
    ASSERT_NE(instrument().windowHandle(), nullptr);
    EXPECT_EQ(instrument().windowHandle()->mask().boundingRect(), QRect(1, 1, 189, 189))
        << "ellipse (1, 1)-(190, 190)";
    EXPECT_EQ(instrument().transparencyPercent(), 15);
    EXPECT_NEAR(instrument().windowOpacity(), TransparencyAlpha(15) / 255.0, 0.01) << "alpha 216";
    EXPECT_TRUE(instrument().popupMenu().rotatingCompassItem().isChecked());
    EXPECT_FALSE(instrument().popupMenu().altitudeRingItem().isChecked());
    EXPECT_TRUE(instrument().altitudeGauge().isHidden());
    EXPECT_EQ(instrument().tempoLimit(), 100);
    EXPECT_FALSE(instrument().tempoOn());
    EXPECT_EQ(instrument().waitingLabel().text(), QStringLiteral("Warte auf Daten\nvon Com5!"));
    EXPECT_EQ(checkedPort(), QStringLiteral("Com5"));
    EXPECT_EQ(checkedCaption(instrument().popupMenu().nightModeMenu()), "Automatisch");
    EXPECT_EQ(checkedCaption(instrument().popupMenu().mirrorMenu()), "Aus");
    EXPECT_FALSE(instrument().warningBeep().beeping());
    // The port is on from the end of start-up, on the stored name.
    EXPECT_TRUE(instrument().serialPort().Active());
    EXPECT_EQ(fake->snapshot().portName, "Com5");
    EXPECT_TRUE(errorBoxes().isEmpty());

    ASSERT_TRUE(quit());
    EXPECT_FALSE(instrument().serialPort().Active());
    QSettings ini(configPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("1.0"));
    QStringList names = ini.childKeys();
    names.sort();
    EXPECT_EQ(names, kStoredNames);
    EXPECT_EQ(stored(), firstStartSettings());
}

// The data folder holds the user's lists only: the about box's font goes to a folder of
// its own.
TEST_F(InstrumentWindowTest, TheAboutBoxFontStaysOutOfTheDataFolder) {
    start();
    EXPECT_FALSE(QFile::exists(QDir(dataPath).filePath(QStringLiteral("omk-font.ttf"))));
    EXPECT_EQ(QDir(dataPath).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Stored settings as the window applies them at start and writes them back at close.
struct StoredCase {
    const char* what;
    const char* key;     // value changed in an otherwise complete file ...
    QVariant value;      // ... to this; an invalid value removes it
    QPoint position;     // where the window opens
    int transparency;    // transparencyPercent
    int tempoLimit;      // from the second block
    const char* port;    // port opened
    const char* checked; // caption of the port item checked, "" for none
};

class StoredSettings : public InstrumentWindowTest,
                       public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredSettings, ReachTheWindowAndAreWrittenBack) {
    const StoredCase& c = GetParam();
    Settings s = firstStartSettings();
    s.left = 300;
    s.top = 200;
    s.transparencyPercent = 30;
    s.comPort = QStringLiteral("Com2");
    s.tempoLimit = 120;
    s.tempoOn = true;
    storeSettings(s);
    {
        QSettings ini(configPath, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("1.0"));
        if (c.value.isValid())
            ini.setValue(QLatin1String(c.key), c.value);
        else
            ini.remove(QLatin1String(c.key));
    }

    start();
    EXPECT_EQ(instrument().pos(), c.position) << c.what;
    EXPECT_EQ(instrument().transparencyPercent(), c.transparency) << c.what;
    EXPECT_NEAR(instrument().windowOpacity(), TransparencyAlpha(c.transparency) / 255.0, 0.01)
        << c.what;
    EXPECT_EQ(instrument().tempoLimit(), c.tempoLimit) << c.what;
    EXPECT_TRUE(instrument().tempoOn()) << c.what;
    EXPECT_EQ(instrument().portName(), QLatin1String(c.port)) << c.what;
    EXPECT_EQ(instrument().waitingLabel().text(),
              QStringLiteral("Warte auf Daten\nvon %1!").arg(QLatin1String(c.port)))
        << c.what;
    EXPECT_EQ(checkedPort(), QLatin1String(c.checked)) << c.what;

    ASSERT_TRUE(quit());
    const Settings written = stored();
    EXPECT_EQ(written.transparencyPercent, c.transparency) << c.what;
    EXPECT_EQ(written.comPort, QLatin1String(c.port)) << c.what;
    EXPECT_EQ(QPoint(written.left, written.top), c.position) << c.what;
    EXPECT_EQ(written.tempoLimit, c.tempoLimit) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredSettings,
    ::testing::Values(StoredCase{"complete file", "Trans", 30, {300, 200}, 30, 120, "Com2", "Com2"},
                      StoredCase{"Trans 90 is used and written back as 70",
                                 "Trans",
                                 90,
                                 {300, 200},
                                 70,
                                 120,
                                 "Com2",
                                 "Com2"},
                      StoredCase{
                          "a missing Lastposi gives the first block its defaults, not the second",
                          "Lastposi",
                          QVariant(),
                          {50, 10},
                          15,
                          120,
                          "Com5",
                          "Com5"},
                      StoredCase{"a KmGes of the wrong size fails only itself, not the first block",
                                 "KmGes",
                                 QByteArray("1234"),
                                 {300, 200},
                                 30,
                                 120,
                                 "Com2",
                                 "Com2"},
                      StoredCase{"a built-in port name in any case: COM5 is Com5",
                                 "Com",
                                 QStringLiteral("COM5"),
                                 {300, 200},
                                 30,
                                 120,
                                 "Com5",
                                 "Com5"}),
    [](const ::testing::TestParamInfo<StoredCase>& info) {
        return "Case" + std::to_string(info.index);
    });

TEST_F(InstrumentWindowTest, AReceivedBlockReachesFaceOdometerAndChart) {
    Settings s = firstStartSettings();
    s.storedTotalKm = 1234.5;
    storeSettings(s);
    start();
    QSignalSpy redrawn(&instrument(), &InstrumentWindow::instrumentRedrawn);
    const QImage before = instrument().faceView().grab().toImage();
    EXPECT_FALSE(instrument().waitingLabel().isHidden()) << "the waiting text until the first fix";

    // Three RMC sentences in one block: three counter steps, three samples, one redraw.
    receive(gga(0) + rmc(0) + gga(1) + rmc(1) + gga(2) + rmc(2));
    ASSERT_TRUE(waitUntil([&] { return redrawn.count() >= 1; }));
    processEventsFor(100);
    EXPECT_EQ(redrawn.count(), 1);
    EXPECT_EQ(windows->chart().history().size(), 3u);
    EXPECT_DOUBLE_EQ(instrument().nav().speedKmh, 100.0);
    // The odometer dialog, hidden meanwhile, shows both figures as it opens.
    windows->odometer().show();
    EXPECT_TRUE(labelTexts(windows->odometer()).contains(figure("0.1"))) << "3 x 27.78 m";
    EXPECT_TRUE(labelTexts(windows->odometer()).contains(figure("1234.6"))) << "the total";

    // The face is drawn into the paint box: the rotating rose's red marker at the top.
    const QImage face = instrument().face().image();
    EXPECT_TRUE(isRed(face.pixel(90, 2)));
    const QImage shown = instrument().faceView().grab().toImage();
    EXPECT_NE(shown, before);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32).pixel(90, 90),
              face.convertToFormat(QImage::Format_RGB32).pixel(90, 90));
    EXPECT_TRUE(instrument().waitingLabel().isHidden()) << "the dial covers the waiting text";

    // A block that ends with GSA after its fix, as most receivers end a second, redraws too.
    receive(gga(3) + rmc(3) + kGsa);
    ASSERT_TRUE(waitUntil([&] { return windows->chart().history().size() == 4; }));
    processEventsFor(100);
    EXPECT_EQ(redrawn.count(), 2);
    EXPECT_TRUE(labelTexts(windows->odometer()).contains(figure("0.1")))
        << "the open dialog follows each fix";
    EXPECT_TRUE(labelTexts(windows->odometer()).contains(figure("1234.6")));

    // The same second again (a second talker): no chart sample, no distance.
    const double tripKm = instrument().counters().tripKm;
    receive(rmc(3) + kGsa + kGsa);
    ASSERT_TRUE(waitUntil([&] { return redrawn.count() == 3; }));
    EXPECT_EQ(windows->chart().history().size(), 4u);
    EXPECT_EQ(instrument().counters().tripKm, tripKm);
    windows->odometer().hide();
}

TEST_F(InstrumentWindowTest, TheRightButtonOpensThePopupMenuAtOneSpotAndItsCheckItemsReachTheFace) {
    start();
    QMenu& menu = instrument().popupMenu().menu();
    const QPoint expected(50 + 190 - 40, 10 + 190 - 40);

    // Two right clicks far apart; in the first menu "&Kompass" is clicked, in the second
    // "&Höhenring".
    struct Click {
        QPoint at;
        QAction* item;
    };
    for (const Click& click : {Click{{20, 90}, &instrument().popupMenu().rotatingCompassItem()},
                               Click{{170, 170}, &instrument().popupMenu().altitudeRingItem()}}) {
        QPoint openedAt;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(waitUntil([&] { return menu.isVisible(); }));
            openedAt = menu.pos();
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(click.item).center());
        });
        QTest::mousePress(&instrument().faceView(), Qt::RightButton, {}, click.at);
        QTest::mouseRelease(&instrument().faceView(), Qt::RightButton, {}, click.at);
        EXPECT_EQ(openedAt, expected) << "clicked at " << ::testing::PrintToString(click.at);
        EXPECT_FALSE(menu.isVisible());
    }
    EXPECT_FALSE(instrument().popupMenu().rotatingCompassItem().isChecked());
    EXPECT_TRUE(instrument().popupMenu().altitudeRingItem().isChecked());

    // The face reads the marks at its next redraw: the fixed rose has no red marker at the
    // top, and the ring shows, full at the highest altitude seen (the first one starts the
    // range, the second climbs above it).
    receiveAndRedraw(gga(0) + rmc(0));
    receiveAndRedraw(gga(1, "260.0") + rmc(1));
    EXPECT_FALSE(isRed(instrument().face().image().pixel(90, 2)));
    EXPECT_FALSE(instrument().altitudeGauge().isHidden());
    EXPECT_EQ(instrument().altitudeGauge().percent(), 100);

    ASSERT_TRUE(quit());
    EXPECT_FALSE(stored().rotatingCompass);
    EXPECT_TRUE(stored().altitudeRing);
}

// "Nachtmodus" and "Spiegeln" show the stored choice with their check mark; a choice holds
// until the driver makes another and is written at close, as is the speedometer match.
TEST_F(InstrumentWindowTest, TheNightModeAndMirrorChoicesAreCheckedAndStored) {
    Settings s = firstStartSettings();
    s.nightMode = 2;
    s.mirror = 1;
    s.speedoPercent = -5;
    storeSettings(s);
    start();
    InstrumentMenu& menu = instrument().popupMenu();
    EXPECT_EQ(checkedCaption(menu.nightModeMenu()), "Nacht");
    EXPECT_EQ(checkedCaption(menu.mirrorMenu()), "Links-rechts");
    EXPECT_EQ(instrument().speedoPercent(), -5);

    itemCaptioned(menu.nightModeMenu(), QStringLiteral("Tag"))->trigger();
    itemCaptioned(menu.mirrorMenu(), QStringLiteral("Oben-unten"))->trigger();
    EXPECT_EQ(checkedCaption(menu.nightModeMenu()), "Tag");
    EXPECT_EQ(checkedCaption(menu.mirrorMenu()), "Oben-unten");
    EXPECT_EQ(instrument().nightMode(), 1);
    EXPECT_EQ(instrument().mirror(), 2);
    ASSERT_TRUE(quit());
    EXPECT_EQ(stored().nightMode, 1);
    EXPECT_EQ(stored().mirror, 2);
    EXPECT_EQ(stored().speedoPercent, -5);
}

// The mirror reaches the screen from the stored value at start and at once when chosen: the
// whole window, face and altitude ring, is the plain one flipped, pixel for pixel. Upside
// down the ring fills from the top, so that its reflection still rises from the bottom.
TEST_F(InstrumentWindowTest, TheMirroredWindowIsThePlainOneFlipped) {
    Settings s = firstStartSettings();
    s.mirror = 2;
    s.altitudeRing = true;
    s.rotatingCompass = false;
    storeSettings(s);
    start();
    receiveAndRedraw(gga(0, "200.0") + rmc(0));
    receiveAndRedraw(gga(1, "300.0") + rmc(1));
    receiveAndRedraw(gga(2, "240.0") + rmc(2));
    ASSERT_EQ(instrument().altitudeGauge().percent(), 40);
    ASSERT_TRUE(instrument().waitingLabel().isHidden());
    const QImage upsideDown = instrument().grab().toImage();
    EXPECT_TRUE(instrument().altitudeGauge().fillsFromTop());

    InstrumentMenu& menu = instrument().popupMenu();
    itemCaptioned(menu.mirrorMenu(), QStringLiteral("Aus"))->trigger();
    const QImage plain = instrument().grab().toImage();
    ASSERT_EQ(plain.size(), QSize(190, 190));
    EXPECT_NE(plain, upsideDown);
    EXPECT_EQ(upsideDown, plain.mirrored(false, true)) << "from the stored value";
    EXPECT_TRUE(isRed(plain.pixel(95, 188))) << "the ring's red at the bottom";
    EXPECT_TRUE(isRed(upsideDown.pixel(95, 1))) << "and upside down at the top";

    struct Mode {
        const char* caption;
        bool horizontal; // as QImage::mirrored() takes it
        bool vertical;
    };
    for (const Mode& m : {Mode{"Links-rechts", true, false}, Mode{"Oben-unten", false, true}}) {
        SCOPED_TRACE(m.caption);
        itemCaptioned(menu.mirrorMenu(), QString::fromUtf8(m.caption))->trigger();
        EXPECT_EQ(instrument().grab().toImage(), plain.mirrored(m.horizontal, m.vertical))
            << "at once, without waiting for a fix";
    }
}

// The keep-on-top timer's tick (its intervals: test_keep_on_top.cpp).
TEST_F(InstrumentWindowTest, ReturningToTheTopShowsTheAboutBoxAndHoldsBackBeenden) {
    start();
    instrument().returnToTopWithAboutBox();
    EXPECT_TRUE(windows->aboutBox().isVisible());
    EXPECT_FALSE(instrument().popupMenu().quitItem().isEnabled())
        << "no quitting while the box is on screen";
    ASSERT_TRUE(waitUntil([&] { return !windows->aboutBox().isVisible(); }));
    EXPECT_TRUE(instrument().popupMenu().quitItem().isEnabled());
}

TEST_F(InstrumentWindowTest, TheLogWindowShowsTheReceivedLinesWhileItIsOpen) {
    start();
    NmeaLogWindow& log = windows->log();
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntil([&] { return log.isVisible(); }));
        EXPECT_TRUE(instrument().nmeaLogEnabled());
        receive(gga(0) + rmc(0) + kGsa);
        ASSERT_TRUE(waitUntil([&] { return log.lines().size() == 3; }));
        click(log, QStringLiteral("OK"));
    });
    instrument().popupMenu().logItem().trigger(); // modal until "OK"
    EXPECT_FALSE(instrument().nmeaLogEnabled());
    EXPECT_EQ(log.lines().size(), 3);
}

// The settings file lies under a regular file: it can be read (nothing there) but never
// written.
class UnwritableSettings : public InstrumentWindowTest {
protected:
    void SetUp() override {
        InstrumentWindowTest::SetUp();
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        configPath = dir.filePath(QStringLiteral("blocker/rovan.ini"));
    }
};

TEST_F(UnwritableSettings, AFailingSettingsWriteShowsAnErrorAndKeepsTheWindowReceiving) {
    start();

    EXPECT_FALSE(quit());
    EXPECT_TRUE(instrument().isVisible());
    ASSERT_TRUE(waitUntil([&] { return !errorBoxes().isEmpty(); }));
    EXPECT_TRUE(errorBoxes().front()->text().contains(QStringLiteral("Einstellungen")));
    EXPECT_TRUE(instrument().serialPort().Active()) << "the instrument goes on showing the drive";
}

// SIGTERM, SIGINT, SIGHUP: nobody answers a box, so the window closes anyway, with the
// reason on standard error and exit status 1; "&Beenden" above keeps its box.
TEST_F(UnwritableSettings, ASignalClosesTheWindowEvenWhenTheSettingsCannotBeWritten) {
    start();
    QSignalSpy closed(&instrument(), &InstrumentWindow::closed);
    instrument().closeOnSignal();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(instrument().exitCode(), 1);
    processEventsFor(50);
    EXPECT_TRUE(errorBoxes().isEmpty());
}

// Qt reported a format error when it read this file; the close writes it, and no false
// "not saved" keeps the window open.
TEST_F(InstrumentWindowTest, AFileQtCouldNotParseIsWrittenAtCloseWithoutAnError) {
    {
        QFile f(configPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Zeile ohne Gleichheitszeichen\n[1.0]\nLeft=300\n");
    }
    start();
    ASSERT_TRUE(quit());
    EXPECT_EQ(instrument().exitCode(), 0);
    EXPECT_TRUE(errorBoxes().isEmpty());
    EXPECT_EQ(stored(), firstStartSettings());
}

// While the total changes the settings are written within the interval, without a close
// (a power cut then loses at most that much); a car standing still writes nothing.
TEST_F(InstrumentWindowTest, WhileTheTotalChangesTheSettingsAreWrittenWithinTheInterval) {
    saveIntervalMs = 100;
    Settings s = firstStartSettings();
    s.storedTotalKm = 1234.5;
    storeSettings(s);
    start();
    receiveAndRedraw(gga(0) + rmc(0) + gga(1) + rmc(1) + gga(2) + rmc(2));
    const double driven = instrument().counters().totalKm;
    EXPECT_GT(driven, 1234.5);
    ASSERT_TRUE(waitUntil([&] { return stored().storedTotalKm == driven; }));
    Settings expected = s;
    expected.storedTotalKm = driven;
    // The trip statistics of the three fixes, kept in whole seconds.
    const TripTotals trip = instrument().journal().statistics().totals();
    expected.movingSeconds = static_cast<int>((trip.movingMs + 500) / 1000);
    expected.stoppedSeconds = static_cast<int>((trip.stoppedMs + 500) / 1000);
    expected.movingKm = trip.movingKm;
    expected.maxKmh = trip.maxKmh;
    EXPECT_EQ(stored(), expected) << "all values, as at close";

    ASSERT_TRUE(QFile::remove(configPath));
    receiveAndRedraw(gga(3) + rmc(3, "90.0", "0.0") + gga(4) + rmc(4, "90.0", "0.0"));
    processEventsFor(300);
    EXPECT_FALSE(QFile::exists(configPath)) << "standing still";
    ASSERT_TRUE(quit());
    EXPECT_EQ(stored().storedTotalKm, driven);
}

TEST_F(InstrumentWindowTest, AnUnusableDataFolderIsReportedOnceAndTheInstrumentRuns) {
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dataPath = dir.filePath(QStringLiteral("blocker/data"));
    start();

    ASSERT_TRUE(waitUntil([&] { return !errorBoxes().isEmpty(); }));
    processEventsFor(100);
    ASSERT_EQ(errorBoxes().size(), 1);
    EXPECT_TRUE(errorBoxes().front()->text().contains(QStringLiteral("blocker")));
    errorBoxes().front()->close();

    QSignalSpy redrawn(&instrument(), &InstrumentWindow::instrumentRedrawn);
    receive(gga(0) + rmc(0) + gga(1) + rmc(1));
    EXPECT_TRUE(waitUntil([&] { return redrawn.count() >= 1; }));
    EXPECT_TRUE(quit());
}

TEST_F(InstrumentWindowTest, ThePlaylistResumesItsFirstTrackWhereTheLastCloseLeftIt) {
    ASSERT_TRUE(QDir().mkpath(dataPath));
    const QString track = dir.filePath(QStringLiteral("track.wav"));
    test::writeWav(track, 20000);
    const QByteArray list = track.toLatin1() + "\r\n";
    test::writeBytes(QDir(dataPath).filePath(QStringLiteral("liste.txt")), list);
    Settings s = firstStartSettings();
    s.resumePosition = QStringLiteral("5000");
    storeSettings(s);

    start();
    EXPECT_TRUE(instrument().lists().playlist().isSampling()) << "the position sampler runs";
    EXPECT_EQ(instrument().lists().mediaPlayer().fileName(), track);
    ASSERT_TRUE(
        waitUntil([&] { return instrument().lists().mediaPlayer().mode() == MediaMode::Playing; }));
    EXPECT_GE(instrument().lists().mediaPlayer().position(), 5000) << "resumed, not from the start";
    EXPECT_EQ(instrument().lists().playlistLines().lines(), QStringList{track});

    ASSERT_TRUE(quit());
    QFile written(QDir(dataPath).filePath(QStringLiteral("liste.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), list) << "loading does not rewrite the list";
    EXPECT_GE(stored().resumePosition.toLongLong(), 5000);
}

// The worker hands each block over and waits until this thread has run it. Closing or
// destroying the windows while it waits must neither hang nor deliver into a window that
// is gone.
TEST_F(InstrumentWindowTest, ClosingWhileTheWorkerWaitsInAHandOverReturns) {
    for (const bool closeFirst : {true, false}) {
        start();
        receive(gga(0) + rmc(0) + gga(1) + rmc(1));
        // Without running the event loop: the worker reads the block and then sits in its
        // hand-over, which only this thread can serve.
        const QDeadlineTimer deadline(20000);
        while (fake->snapshot().waitingBytes != 0 && !deadline.hasExpired())
            QThread::msleep(1);
        ASSERT_EQ(fake->snapshot().waitingBytes, 0u);
        QThread::msleep(20);

        if (closeFirst) {
            ASSERT_TRUE(quit()) << "closed with a hand-over pending";
            EXPECT_FALSE(instrument().serialPort().Active());
        }
        windows.reset();
        SUCCEED() << (closeFirst ? "closed, then destroyed" : "destroyed while receiving");
    }
}

} // namespace
} // namespace rovan
