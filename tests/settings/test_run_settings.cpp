// Port, rate and recording of a run as a table: each from the stored value, the command
// line (for this run only) or a choice in the menu (the new stored value), and what a write
// of the settings keeps.
#include "settings/run_settings.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace rovan {
namespace {

// The program spells "comN" in any case as "ComN" (link/port_name.h); the rule only needs
// some spelling to tell the spelled name from the stored one.
QString spelled(const QString& name) {
    // For example "com2" becomes "Com2" and "COM5" becomes "Com5", while "/dev/ttyUSB7" and "gpsd"
    // pass unchanged.
    return name.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive)
               ? QStringLiteral("Com") + name.mid(3)
               : name;
}

// used is what portName() returns for the run; written is what storeInto puts in comPort.
struct PortCase {
    const char* what;
    const char* stored;
    const char* commandLine; // "" for none
    const char* chosen;      // nullptr for none
    const char* used;
    const char* written;
};

// The rule in the rows: a command-line port is used for this run only and the stored text is
// written back as read, even "COM3"; without one the stored port is used and written in the
// program's spelling; a menu choice beats the command line and becomes the written value, spelled.
TEST(RunSettingsPort, StoredCommandLineAndMenu) {
    const std::vector<PortCase> cases = {
        {"the stored port", "Com3", "", nullptr, "Com3", "Com3"},
        {"the stored port in the program's spelling", "COM5", "", nullptr, "Com5", "Com5"},
        {"a receiver on the command line leaves the stored port", "Com3", "/dev/ttyUSB7", nullptr,
         "/dev/ttyUSB7", "Com3"},
        {"... written back as it was read", "COM3", "/dev/ttyUSB7", nullptr, "/dev/ttyUSB7",
         "COM3"},
        {"gpsd on the command line", "Com3", "gpsd:host:2947", nullptr, "gpsd:host:2947", "Com3"},
        {"a port chosen in the menu is the new stored port", "Com3", "", "Com4", "Com4", "Com4"},
        {"... also over the command line", "Com3", "/dev/ttyUSB7", "Com4", "Com4", "Com4"},
        {"... in the program's spelling", "Com3", "/dev/ttyUSB7", "com2", "Com2", "Com2"},
        {"the menu's gpsd", "Com3", "", "gpsd", "gpsd", "gpsd"},
        {"no stored port", "", "", nullptr, "", ""},
    };
    for (const PortCase& c : cases) {
        SCOPED_TRACE(c.what);
        Settings stored = defaultSettings();
        stored.comPort = QString::fromUtf8(c.stored);
        // The third argument is the spelling function; the overrides hold the command-line port,
        // no rate (0) and no --record.
        RunSettings run(stored, RunOverrides{QString::fromUtf8(c.commandLine), 0, false}, spelled);
        if (c.chosen != nullptr)
            run.choosePort(QString::fromUtf8(c.chosen));
        EXPECT_EQ(run.portName(), QString::fromUtf8(c.used));
        // Writing into a copy of the stored settings means only storeInto can make comPort differ
        // from the stored value.
        Settings written = stored;
        run.storeInto(written);
        EXPECT_EQ(written.comPort, QString::fromUtf8(c.written));
    }
}

// A 300-character stored name, with no overrides and no spelling function, comes out cut to
// kMaxPortNameLength.
TEST(RunSettingsPort, AStoredNameLongerThanAPortNameIsCut) {
    Settings stored = defaultSettings();
    stored.comPort = QString(300, QLatin1Char('x'));
    const RunSettings run(stored, {});
    EXPECT_EQ(run.portName().size(), kMaxPortNameLength);
}

struct BaudCase {
    const char* what;
    int stored;
    uint32_t commandLine; // 0 for none
    std::optional<uint32_t> chosen;
    uint32_t used;
    int written;
};

// --baud sets only this run's rate; a menu choice is written even when it equals the --baud rate,
// as the last row shows, so the choice itself counts, not a difference from the command line.
TEST(RunSettingsBaudRate, StoredCommandLineAndMenu) {
    const std::vector<BaudCase> cases = {
        {"the stored rate", 38400, 0, std::nullopt, 38400, 38400},
        {"--baud leaves the stored rate", 38400, 115200, std::nullopt, 115200, 38400},
        {"a rate chosen in the menu is stored", 4800, 0, 9600, 9600, 9600},
        {"... also over --baud", 38400, 115200, 9600, 9600, 9600},
        {"... also when it is the --baud rate", 38400, 115200, 115200, 115200, 115200},
    };
    for (const BaudCase& c : cases) {
        SCOPED_TRACE(c.what);
        Settings stored = defaultSettings();
        stored.baudRate = c.stored;
        RunSettings run(stored, RunOverrides{QString(), c.commandLine, false});
        if (c.chosen)
            run.chooseBaudRate(*c.chosen);
        EXPECT_EQ(run.baudRate(), c.used);
        Settings written = stored;
        run.storeInto(written);
        EXPECT_EQ(written.baudRate, c.written);
    }
}

struct RecordingCase {
    const char* what;
    bool stored;
    bool commandLine; // --record
    std::optional<bool> chosen;
    bool used;
    bool written;
};

// --record alone leaves the written value at the stored one; a menu choice overrides both the
// stored value and --record, and is what gets written either way.
TEST(RunSettingsRecording, StoredCommandLineAndMenu) {
    const std::vector<RecordingCase> cases = {
        {"not stored, not asked", false, false, std::nullopt, false, false},
        {"stored", true, false, std::nullopt, true, true},
        {"--record records this run and leaves the stored value", false, true, std::nullopt, true,
         false},
        {"--record over a stored recording", true, true, std::nullopt, true, true},
        {"switched on in the menu: stored", false, false, true, true, true},
        {"switched off in the menu: stored", true, false, false, false, false},
        {"switched off in the menu over --record", false, true, false, false, false},
        {"... and on again: the menu's last word is stored", false, true, true, true, true},
    };
    for (const RecordingCase& c : cases) {
        SCOPED_TRACE(c.what);
        Settings stored = defaultSettings();
        stored.recording = c.stored;
        RunSettings run(stored, RunOverrides{QString(), 0, c.commandLine});
        if (c.chosen)
            run.chooseRecording(*c.chosen);
        EXPECT_EQ(run.recording(), c.used);
        Settings written = stored;
        run.storeInto(written);
        EXPECT_EQ(written.recording, c.written);
    }
}

// A write stores only these three of the run; every other value is the caller's.
TEST(RunSettings, StoreIntoLeavesTheOtherValues) {
    Settings stored = defaultSettings();
    stored.comPort = QStringLiteral("Com3");
    RunSettings run(stored, RunOverrides{QStringLiteral("/dev/ttyUSB0"), 9600, true});
    run.choosePort(QStringLiteral("Com4"));
    Settings other = defaultSettings();
    other.left = 123;
    other.tempoLimit = 70;
    other.storedTotalKm = 42.5;
    Settings expected = other;
    expected.comPort = QStringLiteral("Com4");
    // Neither the --baud 9600 nor the --record of this run is written: expected differs from other
    // only in the port chosen in the menu.
    run.storeInto(other);
    EXPECT_EQ(other, expected);
}

} // namespace
} // namespace rovan
