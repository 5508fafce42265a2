// Port names as the driver writes them, and as the messages name them.
#include "link/link_health.h"
#include "link/port_name.h"

#include <QDir>
#include <gtest/gtest.h>

namespace rovan {
namespace {

// Built-in names are matched in any case and rewritten as "Com" plus the number; a name holding a
// slash but not starting with one is resolved against the current folder, with "." and ".." folded
// away; bare names such as ttyUSB0 or gpsd pass unchanged.
TEST(PortName, BuiltInNamesInAnyCaseAndRelativePathsFromTheCurrentFolder) {
    // Read at run time, because relative names resolve against the process's current folder, not a
    // fixed one.
    const QString here = QDir::currentPath();
    const struct {
        QString given;
        QString canonical;
    } cases[] = {
        {QStringLiteral("com3"), QStringLiteral("Com3")},
        {QStringLiteral("COM3"), QStringLiteral("Com3")},
        {QStringLiteral("cOm12"), QStringLiteral("Com12")},
        {QStringLiteral("Com5"), QStringLiteral("Com5")},
        {QStringLiteral("COM0"), QStringLiteral("COM0")}, // no built-in port: from /dev
        {QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB0")},
        {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB0")},
        {QStringLiteral("dev/x"), here + QStringLiteral("/dev/x")},
        {QStringLiteral("./pts/../ttyGPS"), here + QStringLiteral("/ttyGPS")},
        {QStringLiteral("gpsd"), QStringLiteral("gpsd")},
        {QStringLiteral("gpsd:localhost:2947"), QStringLiteral("gpsd:localhost:2947")},
    };
    // The streamed input names the failing case, since all cases share one assertion.
    for (const auto& c : cases)
        EXPECT_EQ(canonicalPortName(c.given), c.canonical) << c.given.toStdString();
}

// Only a built-in name gets its device in parentheses; a device path is already its own label.
TEST(PortName, AnUnopenablePortNamesItsDevice) {
    EXPECT_EQ(portLabel(QStringLiteral("Com3")), QStringLiteral("Com3 (/dev/ttyS2)"));
    EXPECT_EQ(portLabel(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    const QString reason = QStringLiteral("nicht vorhanden");
    // The log line keeps label and reason on one line, joined by a colon and a space.
    EXPECT_EQ(healthLogLine(LinkState::Unopenable, QStringLiteral("Com3"), reason),
              QStringLiteral("Com3 (/dev/ttyS2): nicht vorhanden"));
    // The on-screen label puts the reason on a second line after the colon.
    EXPECT_EQ(healthLabelText(LinkState::Unopenable, QStringLiteral("Com3"), reason),
              QStringLiteral("Com3 (/dev/ttyS2):\nnicht vorhanden"));
    // The waiting text names the port without its device and takes no reason.
    EXPECT_EQ(healthLabelText(LinkState::Waiting, QStringLiteral("Com3"), {}),
              QStringLiteral("Warte auf Daten\nvon Com3!"));
}

} // namespace
} // namespace rovan
