#pragma once

#include <QObject>
#include <array>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace rovan {

// Turns SIGTERM, SIGINT and SIGHUP (the session hanging up) into a call of `onSignal` on the thread
// that made this object, from its event loop: the signal handler only writes one byte into a socket
// pair, whose other end a QSocketNotifier watches (nothing else is safe inside a signal handler).
// The program closes its main window there, exactly as "&Beenden" does.
//
// One instance at a time; the previous handlers come back when it is destroyed.
class SignalCloser : public QObject {
    Q_OBJECT

public:
    explicit SignalCloser(std::function<void()> onSignal, QObject* parent = nullptr);
    ~SignalCloser() override;

    SignalCloser(const SignalCloser&) = delete;
    SignalCloser& operator=(const SignalCloser&) = delete;

    // False when the socket pair or the handlers could not be set up (the signals then end
    // the program as they would without it).
    bool isInstalled() const { return installed_; }

private:
    void readSignals();

    std::function<void()> onSignal_;
    int fds_[2] = {-1, -1};
    // The handlers of the three signals before this one, restored at destruction.
    std::array<struct sigaction, 3> previous_{};
    QSocketNotifier* notifier_ = nullptr;
    bool installed_ = false;
};

} // namespace rovan
