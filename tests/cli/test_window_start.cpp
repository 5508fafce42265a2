// Before Qt starts: the window system is chosen, and a window mode that cannot open ends
// with its reason and status 2 instead of Qt's abort.
#include "child_process.h"
#include "cli/window_platform.h"
#include "qt_printers.h"
#include "xvfb_display.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <array>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rovan {
namespace {

TEST(WindowPlatform, ChosenFromTheEnvironment) {
    const std::string noDisplay = "rovan: kein Bildschirm (DISPLAY/WAYLAND_DISPLAY nicht gesetzt)";
    struct Row {
        const char* qpa;
        const char* display;
        const char* wayland;
        std::string platform;
        bool warning;
        std::string error;
    };
    const Row rows[] = {
        {nullptr, ":0", nullptr, "xcb", false, ""},
        {nullptr, ":0", "wayland-0", "xcb", false, ""},    // XWayland: placed and on top
        {"", ":1", "", "xcb", false, ""},                  // empty counts as unset
        {nullptr, nullptr, "wayland-0", "", true, ""},     // no XWayland: Qt's own choice
        {nullptr, nullptr, nullptr, "", false, noDisplay}, // Qt would abort
        {"", "", "", "", false, noDisplay},
        {"wayland", ":0", "wayland-0", "", false, ""}, // the user's choice is kept
        {"offscreen", nullptr, nullptr, "", false, ""},
        {"xcb", nullptr, "wayland-0", "", false, noDisplay},
        {"wayland-egl", ":0", nullptr, "", false, noDisplay},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.qpa ? row.qpa : "-") + " " +
                     (row.display ? row.display : "-") + " " + (row.wayland ? row.wayland : "-"));
        const WindowPlatform choice = chooseWindowPlatform(row.qpa, row.display, row.wayland);
        EXPECT_EQ(choice.platform, row.platform);
        EXPECT_EQ(!choice.warning.empty(), row.warning);
        EXPECT_EQ(choice.error, row.error);
    }
}

struct ProgramRun {
    int status = -1;
    QString err;
};

ProgramRun runProgram(const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ROVAN_BINARY), args);
    ProgramRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 128 + p.exitCode();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(WindowStart, WithoutDisplayOrRecordingTheReasonAndStatusTwo) {
    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        headless.remove(QString::fromLatin1(name));
    struct Row {
        QStringList args;
        QString said;
    };
    const Row rows[] = {
        {{}, QStringLiteral("rovan: kein Bildschirm (DISPLAY/WAYLAND_DISPLAY nicht gesetzt)\n")},
        {{QStringLiteral("--port"), QStringLiteral("/dev/ttyUSB0")},
         QStringLiteral("rovan: kein Bildschirm (DISPLAY/WAYLAND_DISPLAY nicht gesetzt)\n")},
        // The recording is read first: its reason is the one to fix.
        {{QStringLiteral("--replay"), QStringLiteral("/no/such/drive.nmea")},
         QStringLiteral("rovan: cannot read /no/such/drive.nmea: No such file or directory\n")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.join(QLatin1Char(' ')).toStdString());
        const ProgramRun r = runProgram(row.args, headless);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, row.said);
    }
    // A display that does not answer (no server on it) is said too, instead of Qt's abort.
    QProcessEnvironment unreachable = headless;
    unreachable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9876"));
    for (const QString& platform : {QString(), QStringLiteral("xcb")}) {
        SCOPED_TRACE(platform.toStdString());
        QProcessEnvironment env = unreachable;
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        const ProgramRun r = runProgram({}, env);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err,
                  QStringLiteral("rovan: kein Bildschirm (DISPLAY=:9876 nicht erreichbar)\n"));
    }
    // With a display (offscreen here) the missing recording is just as clear.
    QProcessEnvironment offscreen = headless;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ProgramRun r =
        runProgram({QStringLiteral("--replay"), QStringLiteral("/no/such.nmea")}, offscreen);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("/no/such.nmea"))) << r.err.toStdString();
}

// A data folder, settings file or recording folder named on the command line that cannot be
// used is said at once with status 2, by the window (which showed a box, or failed only at
// exit) and by the decoder (which ended with status 0) alike. Without a display here, so a
// window that got past the check would say "kein Bildschirm" instead.
TEST(ProgramStart, UnusableFilesAndFoldersOnTheCommandLineAreSaidAtOnce) {
    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        headless.remove(QString::fromLatin1(name));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("a-file"));
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QDir().mkpath(blocked));
        QFile recordings(QDir(blocked).filePath(QStringLiteral("fahrten")));
        ASSERT_TRUE(recordings.open(QIODevice::WriteOnly));
    }
    const QString drive = QStringLiteral(ROVAN_SOURCE_DIR "/data/demo-drive.nmea");
    const QString notAFolder = QStringLiteral("rovan: --data-dir %1: is not a folder\n").arg(file);
    // Nothing can be created in /proc, not even by root.
    const QString unwritable =
        QStringLiteral("rovan: --data-dir /proc: no file can be read or created in this folder\n");
    const QString configFolder =
        QStringLiteral("rovan: --config %1: is a folder, not a settings file\n").arg(dir.path());
    const QStringList replay = {
        QStringLiteral("--decode"), QStringLiteral("--replay"), drive,
        QStringLiteral("--speed"),  QStringLiteral("max"),      QStringLiteral("--record")};
    struct Row {
        QStringList args;
        QString said;
    };
    const Row rows[] = {
        {{QStringLiteral("--data-dir"), file}, notAFolder},
        {{QStringLiteral("--demo"), QStringLiteral("--data-dir"), file}, notAFolder},
        {{QStringLiteral("--data-dir"), QStringLiteral("/proc")}, unwritable},
        {{QStringLiteral("--config"), dir.path()}, configFolder},
        {{QStringLiteral("--decode"), drive, QStringLiteral("--data-dir"), file}, notAFolder},
        {{QStringLiteral("--decode"), drive, QStringLiteral("--data-dir"), QStringLiteral("/proc")},
         unwritable},
        {{QStringLiteral("--decode"), drive, QStringLiteral("--config"), dir.path()}, configFolder},
        {replay + QStringList{QStringLiteral("--data-dir"), QStringLiteral("/proc/nope")},
         QStringLiteral("rovan: --data-dir /proc/nope: the folder cannot be created\n")},
        {replay + QStringList{QStringLiteral("--data-dir"), blocked},
         QStringLiteral("rovan: cannot record into %1/fahrten: is not a folder\n").arg(blocked)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.join(QLatin1Char(' ')).toStdString());
        const ProgramRun r = runProgram(row.args, headless);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, row.said);
    }
}

constexpr int kLimitMs = 60000; // only keeps a broken run from hanging

std::string socketPath(int display) {
    return "/tmp/.X11-unix/X" + std::to_string(display);
}

// A display of its own in front of a real X server, passing every connection on to it, that
// behaves as an X server does in the two moments that matter here. Fake, because neither
// moment can be brought about on purpose with a real server.
class FrontDisplay {
public:
    enum class Behaviour {
        // Resets when its last client leaves: a client that connects after that is dropped
        // (a real server drops those that come during the reset).
        ResetsWhenTheLastClientLeaves,
        // Goes away once its first client has connected (a server stopped by its session).
        GoesAwayAfterTheFirstClient,
    };

    FrontDisplay(Behaviour behaviour, int server) : behaviour_(behaviour), server_(server) {}
    ~FrontDisplay() {
        if (thread_.joinable()) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(stop_, &one, sizeof one);
            thread_.join();
        }
        closeListener();
        if (lock_ >= 0) {
            ::unlink(lockPath().c_str());
            ::close(lock_);
        }
        if (stop_ >= 0)
            ::close(stop_);
    }
    FrontDisplay(const FrontDisplay&) = delete;
    FrontDisplay& operator=(const FrontDisplay&) = delete;

    // Takes a free display number the way X servers do (its lock file) and listens there.
    bool start() {
        for (int number = 600; number < 700 && listener_ < 0; ++number) {
            number_ = number;
            lock_ = ::open(lockPath().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
            if (lock_ < 0)
                continue;
            if (!listen()) {
                ::unlink(lockPath().c_str());
                ::close(lock_);
                lock_ = -1;
            }
        }
        if (listener_ < 0)
            return false;
        stop_ = ::eventfd(0, EFD_CLOEXEC);
        thread_ = std::thread([this] { run(); });
        return true;
    }

    QString name() const { return QStringLiteral(":%1").arg(number_); }
    // Clients that connected, whether served or dropped.
    int connections() const { return connections_.load(); }

private:
    struct Pair {
        int client;
        int server;
    };

    std::string lockPath() const { return "/tmp/.X" + std::to_string(number_) + "-lock"; }

    bool listen() {
        const std::string path = socketPath(number_);
        if (::access(path.c_str(), F_OK) == 0)
            return false; // someone else's
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0) {
            ::close(listener_);
            listener_ = -1;
            return false;
        }
        return true;
    }

    void closeListener() {
        if (listener_ < 0)
            return;
        ::close(listener_);
        listener_ = -1;
        ::unlink(socketPath(number_).c_str());
    }

    int connectServer() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socketPath(server_).copy(address.sun_path, sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void accept() {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        ++connections_;
        const int server = resetting_ ? -1 : connectServer();
        if (server < 0) {
            ::close(client);
            return;
        }
        pairs_.push_back({client, server});
        if (behaviour_ == Behaviour::GoesAwayAfterTheFirstClient)
            closeListener();
    }

    // Passes what one side sent to the other; false when a side has closed.
    static bool pass(int from, int to) {
        std::array<char, 65536> buffer{};
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n <= 0)
            return false;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w <= 0)
                return false;
            done += w;
        }
        return true;
    }

    void run() {
        for (;;) {
            std::vector<pollfd> fds{{stop_, POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const Pair& pair : pairs_) {
                fds.push_back({pair.client, POLLIN, 0});
                fds.push_back({pair.server, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0)
                continue;
            if (fds[0].revents != 0)
                break;
            const std::size_t watched = pairs_.size();
            std::vector<Pair> open;
            for (std::size_t i = 0; i < watched; ++i) {
                const Pair pair = pairs_[i];
                const short fromClient = fds[2 + 2 * i].revents;
                const short fromServer = fds[3 + 2 * i].revents;
                const bool alive = (fromClient == 0 || pass(pair.client, pair.server)) &&
                                   (fromServer == 0 || pass(pair.server, pair.client));
                if (alive) {
                    open.push_back(pair);
                } else {
                    ::close(pair.client);
                    ::close(pair.server);
                }
            }
            if (watched > 0 && open.empty() &&
                behaviour_ == Behaviour::ResetsWhenTheLastClientLeaves)
                resetting_ = true;
            pairs_ = std::move(open);
            if (listener_ >= 0 && fds[1].revents != 0)
                accept();
        }
        for (const Pair& pair : pairs_) {
            ::close(pair.client);
            ::close(pair.server);
        }
    }

    const Behaviour behaviour_;
    const int server_;
    int number_ = -1;
    int lock_ = -1;
    int listener_ = -1;
    int stop_ = -1;
    bool resetting_ = false;
    std::vector<Pair> pairs_;
    std::atomic<int> connections_{0};
    std::thread thread_;
};

class WindowStartOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.start()) << "no Xvfb display could be started";
    }

    void start(QProcess& rovan, const QString& display) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("ROVAN_TRACE_STARTUP"), QStringLiteral("1"));
        rovan.setProcessEnvironment(env);
        rovan.start(QStringLiteral(ROVAN_BINARY),
                    {QStringLiteral("--config"), dir.filePath(QStringLiteral("rovan.ini")),
                     QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")),
                     QStringLiteral("--port"), dir.filePath(QStringLiteral("no-receiver"))});
        ASSERT_TRUE(rovan.waitForStarted(kLimitMs));
    }

    QTemporaryDir dir;
    test::XvfbDisplay server;
};

// The display check connects and leaves again. On a server with no other client that made
// the server reset, and Qt's connection, made right after, was dropped: Qt aborted.
TEST_F(WindowStartOnX, TheDisplayCheckLeavesNoServerWithoutClientsBeforeQtConnects) {
    FrontDisplay display(FrontDisplay::Behaviour::ResetsWhenTheLastClientLeaves, server.number());
    ASSERT_TRUE(display.start());
    QProcess rovan;
    ASSERT_NO_FATAL_FAILURE(start(rovan, display.name()));
    QByteArray said;
    const QDeadlineTimer deadline(kLimitMs);
    while (!said.contains("window shown") && rovan.state() == QProcess::Running &&
           !deadline.hasExpired()) {
        rovan.waitForReadyRead(100);
        said += rovan.readAllStandardError();
    }
    ASSERT_TRUE(said.contains("window shown")) << said.toStdString();
    EXPECT_GE(display.connections(), 2) << "the check and Qt";
    ASSERT_EQ(::kill(static_cast<pid_t>(rovan.processId()), SIGTERM), 0);
    ASSERT_TRUE(rovan.waitForFinished(kLimitMs));
    EXPECT_EQ(rovan.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(rovan.exitCode(), 0) << (said + rovan.readAllStandardError()).toStdString();
}

// The server goes away between the display check and Qt's connection: the same message
// and status as for a display that does not answer, not Qt's abort (status 134).
TEST_F(WindowStartOnX, AServerGoneSinceTheDisplayCheckIsSaidAsAnUnreachableDisplay) {
    FrontDisplay display(FrontDisplay::Behaviour::GoesAwayAfterTheFirstClient, server.number());
    ASSERT_TRUE(display.start());
    QProcess rovan;
    ASSERT_NO_FATAL_FAILURE(start(rovan, display.name()));
    ASSERT_TRUE(rovan.waitForFinished(kLimitMs));
    const QString err = QString::fromLocal8Bit(rovan.readAllStandardError());
    EXPECT_EQ(rovan.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(rovan.exitCode(), 2) << err.toStdString();
    EXPECT_EQ(err, QStringLiteral("rovan: kein Bildschirm (DISPLAY=%1 nicht erreichbar)\n")
                       .arg(display.name()));
    EXPECT_EQ(display.connections(), 1);
}

} // namespace
} // namespace rovan
