// The receiver link as the window shows and stores it: health texts before the first fix,
// the grey face after it, the "Baudrate" menu, the "gpsd" entry and "Aufzeichnen".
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

class MainWindowLink : public MainWindowTest {
protected:
    // Every line of the waiting label as wide as the label at most, and all of `text` there.
    void expectLabelShowsAllOf(const QString& text) {
        const QLabel& label = form().Label1();
        EXPECT_EQ(unbroken(label.text()), unbroken(text));
        const QFontMetrics metrics(label.font());
        for (const QString& line : label.text().split(QLatin1Char('\n')))
            EXPECT_LE(metrics.horizontalAdvance(line), label.width()) << line.toStdString();
    }
};

TEST_F(MainWindowLink, BeforeTheFirstFixTheLabelSaysWhatTheReceiverDoes) {
    start();
    EXPECT_EQ(form().Label1().text(), QStringLiteral("Warte auf Daten\nvon Com5!"));
    // A port the user may not open: the reason, until it opens on a later try.
    fake->failOperation(FakeSerialBackend::Op::Open, EACCES, 1);
    form().ComClick(QStringLiteral("Com5"));
    expectLabelShowsAllOf(QStringLiteral("Com5 (/dev/ttyS4):\nZugriff verweigert (Gruppe dialout?)"));
    ASSERT_TRUE(waitUntil([&] { return form().link().isOpen(); }, 10000)) << "tried again";
    EXPECT_EQ(form().Label1().text(), QStringLiteral("Warte auf Daten\nvon Com5!"));

    // Sentences without a fix: the label stays and says so.
    receive(voidGga(0) + voidRmc(0) + voidGga(1) + voidRmc(1));
    ASSERT_TRUE(
        waitUntil([&] { return form().Label1().text() == QStringLiteral("Kein GPS-Empfang"); }));
    EXPECT_FALSE(form().Label1().isHidden());

    // The first fix: the face, in its colours.
    receiveAndRedraw(gga(2) + rmc(2) + gga(3) + rmc(3));
    EXPECT_TRUE(form().Label1().isHidden());
    EXPECT_FALSE(form().faceStale());

    // The fix is gone: the face stays, grey, and the label does not come back.
    QSignalSpy redrawn(&form(), &InstrumentWindow::instrumentRedrawn);
    ASSERT_TRUE(waitUntil([&] { return form().faceStale(); }, 10000));
    EXPECT_EQ(redrawn.count(), 1) << "one redraw turns it grey";
    EXPECT_TRUE(form().Label1().isHidden());
    // Back with the next fix.
    receiveAndRedraw(gga(4) + rmc(4) + gga(5) + rmc(5));
    EXPECT_FALSE(form().faceStale());

    // Into a tunnel: the first sentence without a fix turns the face grey at once, with the
    // values of the last fix; the next fix brings the colours back.
    const NavState lastFix = form().navState();
    QSignalSpy greyed(&form(), &InstrumentWindow::instrumentRedrawn);
    receive(voidRmc(6) + voidGga(6) + std::string(100, '\n'));
    ASSERT_TRUE(waitUntil([&] { return greyed.count() >= 1; }));
    EXPECT_TRUE(form().faceStale());
    EXPECT_EQ(form().navState(), lastFix);
    receiveAndRedraw(gga(8) + rmc(8) + std::string(20, '\n'));
    EXPECT_FALSE(form().faceStale());
}

// The stable names under /dev/serial/by-id/ are long: the waiting text and the reasons were
// cut off at both sides of the round label, so the driver could not read which device.
TEST_F(MainWindowLink, LongDeviceNamesAndReasonsAreShownWhole) {
    const QString byId = QStringLiteral(
        "/dev/serial/by-id/usb-u-blox_AG_-_www.u-blox.com_u-blox_GNSS_receiver-if00");
    start(byId);
    expectLabelShowsAllOf(QStringLiteral("Warte auf Daten\nvon %1!").arg(byId));
    fake->failOperation(FakeSerialBackend::Op::Open, EACCES, 1);
    form().ComClick(byId);
    expectLabelShowsAllOf(QStringLiteral("%1:\nZugriff verweigert (Gruppe dialout?)").arg(byId));
    // A short one stays as it was.
    form().ComClick(QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(form().Label1().text(), QStringLiteral("Warte auf Daten\nvon /dev/ttyUSB0!"));
}

TEST_F(MainWindowLink, BaudrateMenuSetsThePortAndIsStored) {
    start();
    ASSERT_EQ(form().Baudrate().actions().size(), 6);
    auto* item4800 = form().Baudrate().findChild<QAction*>(QStringLiteral("Baud4800"));
    auto* item9600 = form().Baudrate().findChild<QAction*>(QStringLiteral("Baud9600"));
    ASSERT_NE(item4800, nullptr);
    ASSERT_NE(item9600, nullptr);
    EXPECT_TRUE(item4800->isChecked());
    EXPECT_EQ(fake->snapshot().lineSettings.baudRate, 4800u);
    EXPECT_EQ(form().SerialPort1().RTOCharDelayTime(), 2300u);

    item9600->trigger();
    EXPECT_TRUE(item9600->isChecked());
    EXPECT_FALSE(item4800->isChecked());
    EXPECT_EQ(fake->snapshot().lineSettings.baudRate, 9600u) << "at once, on the open port";
    EXPECT_LT(form().SerialPort1().RTOCharDelayTime(), 2300u) << "time-outs follow the rate";
    // The device menu is rebuilt before it opens; the submenu stays.
    form().refreshPortMenu();
    EXPECT_EQ(form().Baudrate().actions().size(), 6);
    ASSERT_TRUE(quit());
    EXPECT_EQ(stored().baudRate, 9600);
}

TEST_F(MainWindowLink, BaudFromTheCommandLineLeavesTheStoredRate) {
    Settings s = firstStartSettings();
    s.baudRate = 38400;
    storeSettings(s);
    baudOverride = 115200;
    start();
    EXPECT_EQ(fake->snapshot().lineSettings.baudRate, 115200u);
    EXPECT_TRUE(form().Baudrate().findChild<QAction*>(QStringLiteral("Baud115200"))->isChecked());
    ASSERT_TRUE(quit());
    EXPECT_EQ(stored().baudRate, 38400);
}

TEST_F(MainWindowLink, GpsdEntryConnectsAndAnyGpsdAddressChecksIt) {
    start();
    QAction* gpsd = portItem("Gpsd1");
    ASSERT_NE(gpsd, nullptr);
    // Nothing listens on port 1 of this machine: refused, shown, tried again.
    form().ComClick(QStringLiteral("gpsd:127.0.0.1:1"));
    EXPECT_TRUE(gpsd->isChecked());
    EXPECT_FALSE(form().SerialPort1().Active());
    ASSERT_TRUE(waitUntil([&] {
        return unbroken(form().Label1().text()) ==
               QStringLiteral("gpsd:127.0.0.1:1:Verbindung abgelehnt");
    }));
    ASSERT_TRUE(quit());
    EXPECT_EQ(stored().comPort, QStringLiteral("gpsd:127.0.0.1:1"));
}

TEST_F(MainWindowLink, AufzeichnenWritesEveryReceivedByteUnchanged) {
    start();
    EXPECT_FALSE(form().Aufzeichnen1().isChecked());
    const std::string before = gga(0) + rmc(0) + gga(1) + rmc(1);
    receiveAndRedraw(before);
    form().Aufzeichnen1().trigger();
    EXPECT_TRUE(form().Aufzeichnen1().isChecked());
    const std::string drive = gga(2) + rmc(2) + "\x01odd\r\n" + gga(3) + rmc(3);
    receiveAndRedraw(drive);
    const QString file = form().link().recordingFile();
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
