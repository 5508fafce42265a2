// The receiver link as the window shows and stores it: health texts before the first fix,
// the grey face after it (the rule's table: test_face_status.cpp), the "Comport" and
// "Baudrate" menus, the command line's port, rate and recording, the "gpsd" entry and
// "Aufzeichnen".
#include "serial/serial_port.h"
#include "instrument_window_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <cerrno>

namespace rovan::test {
namespace {

// An RMC and a GGA sentence of a receiver without a fix.
std::string voidRmc(int second) {
    return sentence("GPRMC,1200" + std::to_string(10 + second) + ".000,V,,,,,,,140626,,,N");
}
std::string voidGga(int second) {
    return sentence("GPGGA,1200" + std::to_string(10 + second) + ".000,,,,,0,00,50.0,,M,,M,,");
}

// The label's text without its line breaks: long lines are broken to fit the round label.
QString unbroken(QString text) {
    return text.remove(QLatin1Char('\n'));
}

class InstrumentWindowLink : public InstrumentWindowTest {
protected:
    // Every line of the waiting label as wide as the label at most, and all of `text` there.
    void expectLabelShowsAllOf(const QString& text) {
        const QLabel& label = instrument().waitingLabel();
        EXPECT_EQ(unbroken(label.text()), unbroken(text));
        const QFontMetrics metrics(label.font());
        for (const QString& line : label.text().split(QLatin1Char('\n')))
            EXPECT_LE(metrics.horizontalAdvance(line), label.width()) << line.toStdString();
    }
};

TEST_F(InstrumentWindowLink, BeforeTheFirstFixTheLabelSaysWhatTheReceiverDoes) {
    start();
    EXPECT_EQ(instrument().waitingLabel().text(), QStringLiteral("Warte auf Daten\nvon Com5!"));
    // A port the user may not open: the reason, until it opens on a later try.
    fake->failOperation(FakeSerialBackend::Op::Open, EACCES, 1);
    instrument().choosePort(QStringLiteral("Com5"));
    expectLabelShowsAllOf(QStringLiteral("Com5 (/dev/ttyS4):\nZugriff verweigert (Gruppe dialout?)"));
    ASSERT_TRUE(waitUntil([&] { return instrument().link().isOpen(); }, 10000)) << "tried again";
    EXPECT_EQ(instrument().waitingLabel().text(), QStringLiteral("Warte auf Daten\nvon Com5!"));

    // Sentences without a fix: the label stays and says so.
    receive(voidGga(0) + voidRmc(0) + voidGga(1) + voidRmc(1));
    ASSERT_TRUE(waitUntil(
        [&] { return instrument().waitingLabel().text() == QStringLiteral("Kein GPS-Empfang"); }));
    EXPECT_FALSE(instrument().waitingLabel().isHidden());

    // The first fix: the face, in its colours.
    receiveAndRedraw(gga(2) + rmc(2) + gga(3) + rmc(3));
    EXPECT_TRUE(instrument().waitingLabel().isHidden());
    EXPECT_FALSE(instrument().faceStale());

    // The fix is gone: the face stays, grey, and the label does not come back.
    QSignalSpy redrawn(&instrument(), &InstrumentWindow::instrumentRedrawn);
    ASSERT_TRUE(waitUntil([&] { return instrument().faceStale(); }, 10000));
    EXPECT_EQ(redrawn.count(), 1) << "one redraw turns it grey";
    EXPECT_TRUE(instrument().waitingLabel().isHidden());
    // Back with the next fix.
    receiveAndRedraw(gga(4) + rmc(4) + gga(5) + rmc(5));
    EXPECT_FALSE(instrument().faceStale());

    // Into a tunnel: the first sentence without a fix turns the face grey at once, with the
    // values of the last fix; the next fix brings the colours back.
    const NavState lastFix = instrument().nav();
    QSignalSpy greyed(&instrument(), &InstrumentWindow::instrumentRedrawn);
    receive(voidRmc(6) + voidGga(6) + std::string(100, '\n'));
    ASSERT_TRUE(waitUntil([&] { return greyed.count() >= 1; }));
    EXPECT_TRUE(instrument().faceStale());
    EXPECT_EQ(instrument().nav(), lastFix);
    receiveAndRedraw(gga(8) + rmc(8) + std::string(20, '\n'));
    EXPECT_FALSE(instrument().faceStale());
}

// The stable names under /dev/serial/by-id/ are long: the waiting text and the reasons were
// cut off at both sides of the round label, so the driver could not read which device.
TEST_F(InstrumentWindowLink, LongDeviceNamesAndReasonsAreShownWhole) {
    const QString byId = QStringLiteral(
        "/dev/serial/by-id/usb-u-blox_AG_-_www.u-blox.com_u-blox_GNSS_receiver-if00");
    start(byId);
    expectLabelShowsAllOf(QStringLiteral("Warte auf Daten\nvon %1!").arg(byId));
    fake->failOperation(FakeSerialBackend::Op::Open, EACCES, 1);
    instrument().choosePort(byId);
    expectLabelShowsAllOf(QStringLiteral("%1:\nZugriff verweigert (Gruppe dialout?)").arg(byId));
    // A short one stays as it was.
    instrument().choosePort(QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(instrument().waitingLabel().text(),
              QStringLiteral("Warte auf Daten\nvon /dev/ttyUSB0!"));
}

TEST_F(InstrumentWindowLink, ThePortItemsSwitchThePortAndTheCloseStoresTheChosenName) {
    start();
    QAction* com2 = portItem(QStringLiteral("Com2"));
    ASSERT_NE(com2, nullptr);
    com2->trigger();

    EXPECT_TRUE(com2->isChecked());
    EXPECT_EQ(checkedPort(), QStringLiteral("Com2")) << "one radio group";
    EXPECT_EQ(instrument().waitingLabel().text(), QStringLiteral("Warte auf Daten\nvon Com2!"));
    EXPECT_TRUE(instrument().serialPort().Active());
    EXPECT_EQ(fake->snapshot().portName, "Com2");
    EXPECT_EQ(fake->snapshot().openCalls, 2) << "closed and opened again under the new name";

    ASSERT_TRUE(quit());
    EXPECT_EQ(stored().comPort, QStringLiteral("Com2"));
}

TEST_F(InstrumentWindowLink, BaudrateMenuSetsThePortAndIsStored) {
    start();
    ASSERT_EQ(instrument().popupMenu().baudRateMenu().actions().size(), 6);
    QAction* item4800 = baudItem(QStringLiteral("4800"));
    QAction* item9600 = baudItem(QStringLiteral("9600"));
    ASSERT_NE(item4800, nullptr);
    ASSERT_NE(item9600, nullptr);
    EXPECT_TRUE(item4800->isChecked());
    EXPECT_EQ(fake->snapshot().lineSettings.baudRate, 4800u);
    EXPECT_EQ(instrument().serialPort().RTOCharDelayTime(), 2300u);

    item9600->trigger();
    EXPECT_TRUE(item9600->isChecked());
    EXPECT_FALSE(item4800->isChecked());
    EXPECT_EQ(fake->snapshot().lineSettings.baudRate, 9600u) << "at once, on the open port";
    EXPECT_LT(instrument().serialPort().RTOCharDelayTime(), 2300u) << "time-outs follow the rate";
    // The device items are rebuilt as "Comport" opens; the submenu stays.
    emit instrument().popupMenu().portMenu().aboutToShow();
    EXPECT_EQ(instrument().popupMenu().baudRateMenu().actions().size(), 6);
    EXPECT_NE(itemCaptioned(instrument().popupMenu().portMenu(), QStringLiteral("Baudrate")),
              nullptr);
    ASSERT_TRUE(quit());
    EXPECT_EQ(stored().baudRate, 9600);
}

// --port, --baud and --record serve this run: they reach the receiver and the menu, and the
// close writes the stored values back. A choice in the menu is the driver's new choice and
// is stored. (Every case of the rule: tests/settings/test_run_settings.cpp.)
TEST_F(InstrumentWindowLink, TheCommandLineServesThisRunAndTheMenuChoosesForGood) {
    Settings s = firstStartSettings();
    s.comPort = QStringLiteral("Com3");
    s.baudRate = 38400;
    storeSettings(s);
    baudOverride = 115200;
    recordOverride = true;
    start(QStringLiteral("/dev/ttyUSB7"));
    EXPECT_EQ(instrument().portName(), QStringLiteral("/dev/ttyUSB7"));
    EXPECT_EQ(fake->snapshot().portName, "/dev/ttyUSB7");
    EXPECT_EQ(instrument().waitingLabel().text(),
              QStringLiteral("Warte auf Daten\nvon /dev/ttyUSB7!"));
    EXPECT_EQ(checkedPort(), QString()) << "no item for that port";
    EXPECT_EQ(fake->snapshot().lineSettings.baudRate, 115200u);
    EXPECT_TRUE(baudItem(QStringLiteral("115200"))->isChecked());
    EXPECT_TRUE(instrument().popupMenu().recordingItem().isChecked());
    const std::string drive = gga(0) + rmc(0) + gga(1) + rmc(1);
    receiveAndRedraw(drive);
    QFile recorded(instrument().link().recordingFile());
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly)) << "--record records";
    EXPECT_EQ(recorded.readAll().toStdString(), drive);
    ASSERT_TRUE(quit());
    EXPECT_EQ(stored().comPort, QStringLiteral("Com3"));
    EXPECT_EQ(stored().baudRate, 38400);
    EXPECT_FALSE(stored().recording);

    windows.reset();
    recordOverride = false;
    start(QStringLiteral("/dev/ttyUSB7"));
    portItem(QStringLiteral("Com4"))->trigger();
    baudItem(QStringLiteral("9600"))->trigger();
    instrument().popupMenu().recordingItem().trigger();
    EXPECT_TRUE(instrument().link().recording());
    ASSERT_TRUE(quit());
    EXPECT_EQ(stored().comPort, QStringLiteral("Com4"));
    EXPECT_EQ(stored().baudRate, 9600);
    EXPECT_TRUE(stored().recording);
}

TEST_F(InstrumentWindowLink, GpsdEntryConnectsAndAnyGpsdAddressChecksIt) {
    start();
    QAction* gpsd = portItem(QStringLiteral("gpsd"));
    ASSERT_NE(gpsd, nullptr);
    // Nothing listens on port 1 of this machine: refused, shown, tried again.
    instrument().choosePort(QStringLiteral("gpsd:127.0.0.1:1"));
    EXPECT_TRUE(gpsd->isChecked());
    EXPECT_FALSE(instrument().serialPort().Active());
    ASSERT_TRUE(waitUntil([&] {
        return unbroken(instrument().waitingLabel().text()) ==
               QStringLiteral("gpsd:127.0.0.1:1:Verbindung abgelehnt");
    }));
    ASSERT_TRUE(quit());
    EXPECT_EQ(stored().comPort, QStringLiteral("gpsd:127.0.0.1:1"));
}

TEST_F(InstrumentWindowLink, AufzeichnenWritesEveryReceivedByteUnchanged) {
    start();
    EXPECT_FALSE(instrument().popupMenu().recordingItem().isChecked());
    const std::string before = gga(0) + rmc(0) + gga(1) + rmc(1);
    receiveAndRedraw(before);
    instrument().popupMenu().recordingItem().trigger();
    EXPECT_TRUE(instrument().popupMenu().recordingItem().isChecked());
    const std::string drive = gga(2) + rmc(2) + "\x01odd\r\n" + gga(3) + rmc(3);
    receiveAndRedraw(drive);
    const QString file = instrument().link().recordingFile();
    EXPECT_TRUE(file.startsWith(QDir(dataPath).filePath(QStringLiteral("fahrten/"))))
        << file.toStdString();
    EXPECT_TRUE(QFileInfo(file).fileName().contains(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d{6}\\.nmea$"))));
    QFile recorded(file);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(recorded.readAll().toStdString(), drive);
    ASSERT_TRUE(quit());
    EXPECT_TRUE(stored().recording);
}

} // namespace
} // namespace rovan::test
