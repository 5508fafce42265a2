#include "cli/signal_closer.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace rovan {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// The write end for the signal handler. A handler can reach nothing but process-wide
// state, so this one descriptor is global; it is set before the handlers are installed
// and cleared after they are removed.
std::atomic<int> gSignalWriteFd{-1};

extern "C" void onTerminationSignal(int signal) {
    const int savedErrno = errno;
    const int fd = gSignalWriteFd.load();
    if (fd >= 0) {
        const char byte = static_cast<char>(signal);
        // A full socket already holds a pending wake-up; losing this byte changes nothing.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

SignalCloser::SignalCloser(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (gSignalWriteFd.load() >= 0)
        return; // another closer is active
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_) != 0)
        return;
    gSignalWriteFd = fds_[0];
    notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalCloser::readSignals);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = true;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (::sigaction(kSignals[i], &action, &previous_[i]) != 0)
            installed_ = false;
    }
}

SignalCloser::~SignalCloser() {
    if (fds_[0] < 0)
        return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &previous_[i], nullptr);
    gSignalWriteFd = -1;
    delete notifier_;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

void SignalCloser::readSignals() {
    char buffer[16];
    bool any = false;
    while (::read(fds_[1], buffer, sizeof buffer) > 0)
        any = true;
    if (any && onSignal_)
        onSignal_();
}

} // namespace rovan
