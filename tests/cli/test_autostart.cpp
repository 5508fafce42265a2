// `rovan --autostart on|off`: the XDG autostart entry a car PC starts the window from.
#include "cli/autostart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rovan {
namespace {

// Cuts out the value of the entry's Exec line: the text after the six characters of "\nExec=", up
// to the next newline. Searching with the leading newline means only a key at a line start
// matches, and the Exec line never comes first because the entry starts with [Desktop Entry].
std::string execLine(const std::string& entry) {
    const auto start = entry.find("\nExec=");
    return entry.substr(start + 6, entry.find('\n', start + 1) - start - 6);
}

// Each row maps a program and its arguments to the exact Exec value. A path with a space is
// quoted, plain words stay bare, and an empty argument becomes a pair of quotes so it still counts
// as one argument.
TEST(Autostart, ExecQuotesEachArgumentAsTheDesktopEntryRulesAsk) {
    struct Row {
        std::string program;
        std::vector<std::string> args;
        std::string exec;
    };
    const Row rows[] = {
        {"/usr/bin/rovan", {}, "/usr/bin/rovan"},
        {"/usr/bin/rovan", {"--port", "/dev/ttyUSB0"}, "/usr/bin/rovan --port /dev/ttyUSB0"},
        {"/home/anna/GPS Programme/rovan",
         {"--config=/media/usb/rovan.ini"},
         R"("/home/anna/GPS Programme/rovan" --config=/media/usb/rovan.ini)"},
        // Inside quotes " ` $ \ take a backslash; then the value's own escape doubles each
        // backslash; a literal % is written %%.
        {"/opt/rovan",
         {"--data-dir", R"(/srv/a"b`c$d\e)"},
         R"(/opt/rovan --data-dir "/srv/a\\"b\\`c\\$d\\\\e")"},
        {"/opt/rovan", {"--data-dir", "/srv/100%"}, "/opt/rovan --data-dir /srv/100%%"},
        {"/opt/rovan", {"--data-dir", ""}, R"(/opt/rovan --data-dir "")"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exec);
        const std::string entry = autostartEntry(row.program, row.args);
        // rfind at position 0 checks that the entry begins with these two lines, not merely that
        // it contains them.
        EXPECT_EQ(entry.rfind("[Desktop Entry]\nType=Application\n", 0), 0u);
        EXPECT_EQ(execLine(entry), row.exec);
    }
}

// The login starts the program in another folder: relative files and folders become absolute.
TEST(Autostart, KeepsTheOtherOptionsWithAbsolutePaths) {
    struct Row {
        std::vector<std::string> args;
        std::vector<std::string> kept;
    };
    // Both spellings of --autostart are dropped together with their values, wherever they stand.
    // Relative paths after --config, --data-dir and --replay, and a --port value containing a
    // slash, are resolved against the folder given as the second argument, and ".." is cleaned
    // away. Port names without a slash, absolute paths and flags stay as they are.
    const Row rows[] = {
        {{"--autostart", "on", "--port", "Com5", "--autostart=off"}, {"--port", "Com5"}},
        {{"--autostart=on", "--gpsd", "--baud", "9600"}, {"--gpsd", "--baud", "9600"}},
        {{"--port", "/dev/ttyUSB0", "--config", "car.ini"},
         {"--port", "/dev/ttyUSB0", "--config", "/home/anna/car.ini"}},
        {{"--data-dir=../orte", "--replay", "./fahrt.nmea"},
         {"--data-dir=/home/orte", "--replay", "/home/anna/fahrt.nmea"}},
        {{"--port", "usb/gps", "--port=gpsd"}, {"--port", "/home/anna/usb/gps", "--port=gpsd"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(autostartArgs(row.args, QStringLiteral("/home/anna")), row.kept);
}

// XDG_CONFIG_HOME points at a temporary folder, so the entry is written into its autostart
// subfolder and the user's own configuration is not touched.
TEST(Autostart, ProgramWritesAndRemovesTheEntry) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    const QString entry = config.filePath(QStringLiteral("autostart/rovan.desktop"));
    // Returns the child's exit code. A run that does not end within a minute fails the
    // expectation.
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ROVAN_BINARY), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.exitCode();
    };

    EXPECT_EQ(run({QStringLiteral("--autostart"), QStringLiteral("on"), QStringLiteral("--port"),
                   QStringLiteral("/dev/ttyACM0")}),
              0);
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    file.close();
    const std::string exec = execLine(text);
    // The first word of Exec must be the program's own path, which exists on disk. The rest must
    // be exactly the kept options.
    EXPECT_EQ(exec.substr(exec.find(' ')), " --port /dev/ttyACM0") << exec;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(exec.substr(0, exec.find(' ')))));

    EXPECT_EQ(run({QStringLiteral("--autostart=off")}), 0);
    EXPECT_FALSE(QFile::exists(entry));
    // Switching off a second time still ends with status 0, because a missing entry is not an
    // error.
    EXPECT_EQ(run({QStringLiteral("--autostart"), QStringLiteral("off")}), 0); // already off

    // A folder that cannot be made is reported, status 1.
    QFile blocker(config.filePath(QStringLiteral("blocked")));
    // A plain file now stands where the configuration folder should be. The autostart subfolder
    // cannot be created beneath it, so the run must end with status 1.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), blocker.fileName());
    EXPECT_EQ(run({QStringLiteral("--autostart"), QStringLiteral("on")}), 1);
}

} // namespace
} // namespace rovan
