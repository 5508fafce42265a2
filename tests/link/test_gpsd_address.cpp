// Port names that mean gpsd, and the reasons given for a port that cannot be opened.
#include "link/gpsd_address.h"
#include "link/open_failure.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace rovan {
namespace {

// A bare "gpsd" means localhost:2947, and a host without a port also gets 2947. Port 0, a port
// above 65535, an empty part after the colon and any other prefix are rejected.
TEST(GpsdAddress, PortNamesAndCommandLineValues) {
    struct Row {
        const char* portName;
        bool gpsd;
        const char* host;
        quint16 port;
    };
    const Row rows[] = {
        {"gpsd", true, "localhost", 2947},
        {"gpsd:10.0.0.2:3000", true, "10.0.0.2", 3000},
        {"gpsd:carpc", true, "carpc", 2947},
        {"gpsd:carpc:0", false, "", 0},
        {"gpsd:carpc:70000", false, "", 0},
        {"gpsd:", false, "", 0},
        {"gpsdx", false, "", 0},
        {"Com5", false, "", 0},
        {"/dev/ttyUSB0", false, "", 0},
    };
    for (const Row& r : rows) {
        const auto address = gpsdAddress(QString::fromLatin1(r.portName));
        ASSERT_EQ(address.has_value(), r.gpsd) << r.portName;
        if (address) {
            EXPECT_EQ(address->host, QString::fromLatin1(r.host)) << r.portName;
            EXPECT_EQ(address->port, r.port) << r.portName;
        }
    }
    // An empty value, or localhost:2947, becomes the bare name. Any other host gets an explicit
    // port, and a port that is not a number gives an empty name.
    EXPECT_EQ(gpsdPortName({}), QStringLiteral("gpsd"));
    EXPECT_EQ(gpsdPortName(QStringLiteral("localhost:2947")), QStringLiteral("gpsd"));
    EXPECT_EQ(gpsdPortName(QStringLiteral("carpc")), QStringLiteral("gpsd:carpc:2947"));
    EXPECT_EQ(gpsdPortName(QStringLiteral("127.0.0.1:4000")),
              QStringLiteral("gpsd:127.0.0.1:4000"));
    EXPECT_EQ(gpsdPortName(QStringLiteral("carpc:x")), QString());
}

// Only ENOENT, EACCES and EBUSY get their own German text. Any other errno returns the system text
// unchanged.
TEST(OpenFailure, GermanReasonsWhereTheyMatterMost) {
    const QString system = QStringLiteral("system text");
    EXPECT_EQ(openFailureReason(ENOENT, system), QStringLiteral("nicht vorhanden"));
    EXPECT_EQ(openFailureReason(EACCES, system),
              QStringLiteral("Zugriff verweigert (Gruppe dialout?)"));
    EXPECT_EQ(openFailureReason(EBUSY, system), QStringLiteral("belegt"));
    EXPECT_EQ(openFailureReason(ENOTTY, system), system);
    EXPECT_TRUE(isDeviceGone(EIO));
    EXPECT_FALSE(isDeviceGone(EAGAIN));
}

} // namespace
} // namespace rovan
