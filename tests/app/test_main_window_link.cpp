// The receiver link as the window shows and stores it: health texts before the first fix,
// the grey face after it, the "Baudrate" menu, the "gpsd" entry and "Aufzeichnen".
#include "serial/serial_port.h"
#include "test_main_window_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <cerrno>

namespace rovan::test {
namespace {

// An RMC sentence of a receiver without a fix.
std::string voidRmc(int second) {
    return sentence("GPRMC,1200" + std::to_string(10 + second) + ".000,V,,,,,,,140626,,,N");
}

class MainWindowLink : public MainWindowTest {};

TEST_F(MainWindowLink, BeforeTheFirstFixTheLabelSaysWhatTheReceiverDoes) {
    start();
    EXPECT_EQ(form().Label1().text(), QStringLiteral("Warte auf Daten\nvon Com5!"));
    // A port the user may not open: the reason, until it opens on a later try.
    fake->failOperation(FakeSerialBackend::Op::Open, EACCES, 1);
    form().ComClick(QStringLiteral("Com5"));
    EXPECT_EQ(form().Label1().text(),
              QStringLiteral("Com5:\nZugriff verweigert (Gruppe dialout?)"));
    ASSERT_TRUE(waitUntil([&] { return form().link().isOpen(); }, 10000)) << "tried again";
    EXPECT_EQ(form().Label1().text(), QStringLiteral("Warte auf Daten\nvon Com5!"));

    // Sentences without a fix: drawn into the face image, but the label stays and says so.
    receive(gga(0) + voidRmc(0) + gga(1) + voidRmc(1));
    ASSERT_TRUE(
        waitUntil([&] { return form().Label1().text() == QStringLiteral("Kein GPS-Empfang"); }));
    EXPECT_FALSE(form().Label1().isHidden());

    // The first fix: the face, in its colours.
    receiveAndRedraw(gga(2) + rmc(2) + gga(3) + rmc(3));
    EXPECT_TRUE(form().Label1().isHidden());
    EXPECT_FALSE(form().faceStale());

    // The fix is gone: the face stays, grey, and the label does not come back.
    QSignalSpy redrawn(&form(), &TForm1::instrumentRedrawn);
    ASSERT_TRUE(waitUntil([&] { return form().faceStale(); }, 10000));
    EXPECT_EQ(redrawn.count(), 1) << "one redraw turns it grey";
    EXPECT_TRUE(form().Label1().isHidden());
    // Back with the next fix.
    receiveAndRedraw(gga(4) + rmc(4) + gga(5) + rmc(5));
    EXPECT_FALSE(form().faceStale());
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
        return form().Label1().text() == QStringLiteral("gpsd:127.0.0.1:1:\nVerbindung abgelehnt");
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
