#include "serial/posix_serial_backend.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <string>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace rovan {

namespace {

struct Speed {
    uint32_t rate;
    speed_t code;
};

constexpr std::array<Speed, 30> kSpeeds{{
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
}};

bool speedCode(uint32_t rate, speed_t& code) {
    for (const Speed& speed : kSpeeds) {
        if (speed.rate == rate) {
            code = speed.code;
            return true;
        }
    }
    return false;
}

uint32_t speedRate(speed_t code) {
    for (const Speed& speed : kSpeeds) {
        if (speed.code == code) {
            return speed.rate;
        }
    }
    return 0;
}

uint32_t modemBits(int lines) {
    uint32_t status = 0;
    if ((lines & TIOCM_CTS) != 0) {
        status |= comm::MS_CTS_ON;
    }
    if ((lines & TIOCM_DSR) != 0) {
        status |= comm::MS_DSR_ON;
    }
    if ((lines & TIOCM_RI) != 0) {
        status |= comm::MS_RING_ON;
    }
    if ((lines & TIOCM_CD) != 0) {
        status |= comm::MS_RLSD_ON;
    }
    return status;
}

// The device has no such line or function (pseudo-terminals, some adapters).
bool unsupported(int error) {
    return error == ENOTTY || error == EINVAL;
}

// The device has gone away.
bool deviceGone(int error) {
    return error == EIO || error == ENXIO || error == ENODEV;
}

// Line events that come from the modem lines, which no descriptor announces.
constexpr uint32_t kModemEvents = comm::EV_CTS | comm::EV_DSR | comm::EV_RING | comm::EV_RLSD;
// How often a wait without time-out looks at the modem lines (when they matter).
constexpr int kModemLookMs = 1000;

int pollTimeout(uint32_t timeoutMs) {
    return timeoutMs == comm::INFINITE ? -1
                                       : static_cast<int>(std::min<uint32_t>(timeoutMs, INT_MAX));
}

} // namespace

std::string posixDevicePath(const std::string& portName) {
    if (portName.empty() || portName.find('/') != std::string::npos) {
        return portName; // a path: absolute, or relative to the current folder
    }
    constexpr std::size_t kPrefix = 3;
    constexpr std::size_t kMaxDigits = 6;
    const std::string digits = portName.substr(std::min(kPrefix, portName.size()));
    const bool comName = portName.size() > kPrefix && portName.size() <= kPrefix + kMaxDigits &&
                         strncasecmp(portName.c_str(), "com", kPrefix) == 0 &&
                         digits.find_first_not_of("0123456789") == std::string::npos;
    if (comName) {
        const int number = std::stoi(digits);
        if (number >= 1) {
            return "/dev/ttyS" + std::to_string(number - 1);
        }
    }
    return "/dev/" + portName;
}

PosixSerialBackend::~PosixSerialBackend() {
    if (FFd.load() >= 0) {
        close();
    }
    releaseEvents();
}

SerialStatus PosixSerialBackend::createEvents() {
    if (FWakeFd.load() >= 0) {
        return SerialStatus::success();
    }
    const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0) {
        return SerialStatus::fromErrno();
    }
    FWakeFd = fd;
    return SerialStatus::success();
}

SerialStatus PosixSerialBackend::releaseEvents() {
    const int fd = FWakeFd.exchange(-1);
    if (fd >= 0 && ::close(fd) != 0) {
        return SerialStatus::fromErrno();
    }
    return SerialStatus::success();
}

SerialStatus PosixSerialBackend::open(const std::string& portName) {
    if (FFd.load() >= 0) {
        return SerialStatus::error(EBUSY);
    }
    const std::string path = posixDevicePath(portName);
    if (path.empty()) {
        return SerialStatus::error(ENOENT);
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return SerialStatus::fromErrno();
    }
    const auto refuse = [fd](int error) {
        ::close(fd);
        return SerialStatus::error(error);
    };
    if (::isatty(fd) == 0) {
        return refuse(ENOTTY);
    }
    // TIOCEXCL keeps other users out, except the superuser; the lock also catches a
    // second open by anyone, this process included.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return refuse(errno == EWOULDBLOCK ? EBUSY : errno);
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        return refuse(errno);
    }
    FGone = false;
    FHasCounters = true;
    {
        const std::lock_guard lock(FCountMutex);
        FCountsKnown = false;
    }
    int lines = 0;
    const bool hasLines = ::ioctl(fd, TIOCMGET, &lines) == 0 || !unsupported(errno);
    FHasModemLines = hasLines;
    FLastModem = hasLines ? modemBits(lines) : 0;
    drainWake();
    {
        const std::lock_guard lock(FInMutex);
        FIn.clear();
    }
    FFd = fd;
    return SerialStatus::success();
}

SerialStatus PosixSerialBackend::close() {
    const int fd = FFd.exchange(-1);
    if (fd < 0) {
        return SerialStatus::error(EBADF);
    }
    signalWake();
    ::ioctl(fd, TIOCNXCL); // let the next open in even where the device outlives us
    FGone = false;
    {
        const std::lock_guard lock(FInMutex);
        FIn.clear();
    }
    if (::close(fd) != 0 && errno != EINTR) {
        return SerialStatus::fromErrno();
    }
    return SerialStatus::success();
}

uint32_t PosixSerialBackend::handle() const {
    const int fd = FFd.load();
    return fd < 0 ? comm::INVALID_HANDLE : static_cast<uint32_t>(fd);
}

SerialStatus PosixSerialBackend::setupQueues(uint32_t /*rxSize*/, uint32_t /*txSize*/) {
    // The kernel sizes its terminal buffers itself; there is nothing to set.
    return FFd.load() < 0 ? SerialStatus::error(EBADF) : SerialStatus::success();
}

SerialStatus PosixSerialBackend::getLineSettings(LineSettings& settings) {
    const int fd = FFd.load();
    if (fd < 0) {
        return SerialStatus::error(EBADF);
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        return deviceFailure(errno);
    }
    settings.baudRate = speedRate(::cfgetospeed(&tio));
    switch (tio.c_cflag & CSIZE) {
    case CS5:
        settings.byteSize = 5;
        break;
    case CS6:
        settings.byteSize = 6;
        break;
    case CS7:
        settings.byteSize = 7;
        break;
    default:
        settings.byteSize = 8;
        break;
    }
    const bool odd = (tio.c_cflag & PARODD) != 0;
    if ((tio.c_cflag & PARENB) == 0) {
        settings.parity = 0;
    } else if ((tio.c_cflag & CMSPAR) != 0) {
        settings.parity = odd ? 3 : 4;
    } else {
        settings.parity = odd ? 1 : 2;
    }
    settings.stopBits = (tio.c_cflag & CSTOPB) != 0 ? 2 : 0;
    uint32_t flags = comm::F_BINARY;
    if ((tio.c_iflag & INPCK) != 0) {
        flags |= comm::F_PARITY;
    }
    if ((tio.c_cflag & CRTSCTS) != 0) {
        flags |= comm::F_OUTX_CTS_FLOW | comm::F_RTS_CONTROL_HANDSHAKE;
    }
    if ((tio.c_iflag & IXON) != 0) {
        flags |= comm::F_OUTX;
    }
    if ((tio.c_iflag & IXOFF) != 0) {
        flags |= comm::F_INX;
    }
    settings.flags = flags;
    settings.xonChar = static_cast<char>(tio.c_cc[VSTART]);
    settings.xoffChar = static_cast<char>(tio.c_cc[VSTOP]);
    return SerialStatus::success();
}

SerialStatus PosixSerialBackend::setLineSettings(const LineSettings& settings) {
    const int fd = FFd.load();
    if (fd < 0) {
        return SerialStatus::error(EBADF);
    }
    speed_t speed = B0;
    if (!speedCode(settings.baudRate, speed) || settings.byteSize < 5 || settings.byteSize > 8 ||
        settings.parity > 4 || settings.stopBits > 2) {
        return SerialStatus::error(EINVAL);
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        return deviceFailure(errno);
    }
    // Raw bytes: no line editing, echo, signals, CR/LF translation or output processing.
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Local line (no modem control), receiver on, no hang-up on close.
    tio.c_cflag &=
        ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
    tio.c_cflag |= CLOCAL | CREAD;
    constexpr std::array<tcflag_t, 4> kSizes{CS5, CS6, CS7, CS8};
    tio.c_cflag |= kSizes[settings.byteSize - 5];
    switch (settings.parity) {
    case 1:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case 2:
        tio.c_cflag |= PARENB;
        break;
    case 3:
        tio.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case 4:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    if ((settings.flags & comm::F_PARITY) != 0 && settings.parity != 0) {
        tio.c_iflag |= INPCK;
    }
    // Termios has no one and a half stop bits; the UART uses it for two with 5-bit bytes.
    if (settings.stopBits != 0) {
        tio.c_cflag |= CSTOPB;
    }
    if ((settings.flags & comm::F_OUTX_CTS_FLOW) != 0 ||
        (settings.flags & comm::F_RTS_CONTROL_MASK) == comm::F_RTS_CONTROL_HANDSHAKE) {
        tio.c_cflag |= CRTSCTS;
    }
    if ((settings.flags & comm::F_OUTX) != 0) {
        tio.c_iflag |= IXON;
    }
    if ((settings.flags & comm::F_INX) != 0) {
        tio.c_iflag |= IXOFF;
    }
    tio.c_cc[VSTART] = static_cast<cc_t>(settings.xonChar);
    tio.c_cc[VSTOP] = static_cast<cc_t>(settings.xoffChar);
    // Reads return at once with what is there (the descriptor is non-blocking anyway); a
    // poll for input reports the first byte.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        return deviceFailure(errno);
    }
    return SerialStatus::success();
}

SerialStatus PosixSerialBackend::getTimeouts(CommTimeouts& timeouts) {
    if (FFd.load() < 0) {
        return SerialStatus::error(EBADF);
    }
    timeouts = FTimeouts;
    return SerialStatus::success();
}

SerialStatus PosixSerialBackend::setTimeouts(const CommTimeouts& timeouts) {
    // Reads on this back end never wait, whatever is set; the values are only kept.
    if (FFd.load() < 0) {
        return SerialStatus::error(EBADF);
    }
    FTimeouts = timeouts;
    return SerialStatus::success();
}

SerialStatus PosixSerialBackend::setEventMask(uint32_t mask) {
    if (FFd.load() < 0) {
        return SerialStatus::error(EBADF);
    }
    FEventMask = mask;
    signalWake();
    return SerialStatus::success();
}

SerialStatus PosixSerialBackend::startWaitEvent(uint32_t& /*mask*/) {
    if (FFd.load() < 0) {
        return SerialStatus::error(EBADF);
    }
    // The wait itself happens in waitPending().
    return SerialStatus::inProgress();
}

SerialStatus PosixSerialBackend::read(char* buffer, uint32_t count, uint32_t& bytesRead) {
    const int fd = FFd.load();
    if (fd < 0) {
        return SerialStatus::error(EBADF);
    }
    // First what was taken from the device while waiting, which outlives the device.
    bytesRead = takeTaken(buffer, count);
    if (bytesRead == count) {
        return SerialStatus::success();
    }
    if (FGone.load()) {
        return bytesRead > 0 ? SerialStatus::success() : SerialStatus::error(EIO);
    }
    for (;;) {
        const ssize_t n = ::read(fd, buffer + bytesRead, count - bytesRead);
        if (n > 0) {
            // A terminal may hand out what waits in pieces (64 bytes at a time while a
            // minimum read size is set): go on until all asked for is read or none is left.
            bytesRead += static_cast<uint32_t>(n);
            if (bytesRead == count) {
                return SerialStatus::success();
            }
            continue;
        }
        if (bytesRead > 0 && (n == 0 || errno != EINTR)) {
            return SerialStatus::success(); // what was read; a failure shows at the next read
        }
        if (n == 0) {
            // Nothing there (reads do not wait), or end of file: the line was hung up.
            pollfd line{fd, POLLIN, 0};
            if (::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
                FGone = true;
                return SerialStatus::error(EIO);
            }
            return SerialStatus::success();
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return SerialStatus::success();
        }
        return deviceFailure(errno);
    }
}

SerialStatus PosixSerialBackend::readResult(uint32_t& /*bytesRead*/) {
    return SerialStatus::error(EINVAL); // reads complete at once here
}

void PosixSerialBackend::interruptWait() {
    signalWake();
}

bool PosixSerialBackend::wakesAtQueueSize(uint32_t bytes) const {
    // The bytes are counted here as they are taken from the device, whatever their number.
    return bytes >= 1;
}

uint32_t PosixSerialBackend::takeTaken(char* buffer, uint32_t count) {
    const std::lock_guard lock(FInMutex);
    const auto n = static_cast<uint32_t>(std::min<std::size_t>(count, FIn.size()));
    std::copy_n(FIn.begin(), n, buffer);
    FIn.erase(0, n);
    return n;
}

bool PosixSerialBackend::takeFromDevice(int fd) {
    // One read of what is there: a line that never pauses must not keep the wait taking.
    std::array<char, 4096> chunk{};
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n > 0) {
            const std::lock_guard lock(FInMutex);
            FIn.append(chunk.data(), static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            return true; // all taken (a hang-up shows in the poll)
        }
        deviceFailure(errno);
        return false;
    }
}

bool PosixSerialBackend::queuedBytes(int fd, uint32_t& queued, SerialStatus& failure) {
    int inDevice = 0;
    if (::ioctl(fd, FIONREAD, &inDevice) != 0) {
        failure = deviceFailure(errno);
        return false;
    }
    const std::lock_guard lock(FInMutex);
    queued = static_cast<uint32_t>(FIn.size()) + static_cast<uint32_t>(inDevice);
    return true;
}

WaitResult PosixSerialBackend::waitPending(bool /*readPending*/, bool eventPending,
                                           uint32_t timeoutMs, uint32_t wakeAtBytes,
                                           uint32_t& eventMask, SerialStatus& failure) {
    const int fd = FFd.load();
    if (!eventPending || fd < 0) {
        if (sleepOnWake(timeoutMs) && eventPending) {
            eventMask = 0;
            return WaitResult::EventDone;
        }
        return WaitResult::Timeout;
    }
    const bool endless = timeoutMs == comm::INFINITE;
    if (FGone.load()) {
        if (!endless && sleepOnWake(timeoutMs)) {
            eventMask = 0;
            return WaitResult::EventDone;
        }
        failure = SerialStatus::error(EIO);
        return WaitResult::Failed;
    }
    uint32_t queued = 0;
    if (!queuedBytes(fd, queued, failure)) {
        return WaitResult::Failed;
    }
    if (endless && queued != 0) {
        return WaitResult::Timeout; // bytes the caller has not seen yet
    }
    if (wakeAtBytes != 0 && queued >= wakeAtBytes) {
        return WaitResult::Timeout; // the size was reached since the caller looked
    }
    // The device is watched all the time. While bytes wait, every byte is taken from it as
    // it comes, so that bytes waiting to be read are no longer the device's: a device that
    // goes away (a USB receiver unplugged, the far end of a pseudo-terminal closed) takes
    // the bytes it still holds with it. The wait goes on until its time-out, a first byte
    // into an empty queue (left in the device: the caller looks at it at once), or the
    // queue reaching `wakeAtBytes`.
    int waitMs = pollTimeout(timeoutMs);
    if (FHasModemLines.load() && (FEventMask.load() & kModemEvents) != 0 &&
        (endless || waitMs > kModemLookMs)) {
        waitMs = kModemLookMs;
    }
    const uint32_t began = tickMs();
    for (;;) {
        int leftMs = -1;
        if (waitMs >= 0) {
            const uint32_t spent = tickMs() - began;
            leftMs = spent >= static_cast<uint32_t>(waitMs) ? 0 : waitMs - static_cast<int>(spent);
        }
        std::array<pollfd, 2> fds{{{FWakeFd.load(), POLLIN, 0}, {fd, POLLIN, 0}}};
        const int ready = ::poll(fds.data(), fds.size(), leftMs);
        if (ready < 0) {
            if (errno == EINTR) {
                return WaitResult::Timeout;
            }
            failure = SerialStatus::fromErrno();
            return WaitResult::Failed;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            drainWake();
            eventMask = 0;
            return WaitResult::EventDone;
        }
        if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            takeFromDevice(fd); // whatever it still hands out
            FGone = true;
            failure = SerialStatus::error(EIO);
            return WaitResult::Failed;
        }
        if (ready == 0) {
            break; // the time is up
        }
        if ((fds[1].revents & POLLIN) != 0) {
            // The first bytes into an empty queue end the wait as they are: the caller looks
            // at them at once.
            uint32_t now = 0;
            if (queued != 0) {
                if (!takeFromDevice(fd)) {
                    failure = SerialStatus::error(EIO);
                    return WaitResult::Failed;
                }
                if (!queuedBytes(fd, now, failure)) {
                    return WaitResult::Failed;
                }
            }
            if (queued == 0 || (wakeAtBytes != 0 && now >= wakeAtBytes)) {
                const uint32_t events = eventsSinceLastWait(queued) | comm::EV_RXCHAR;
                eventMask = events & FEventMask.load();
                return eventMask != 0 ? WaitResult::EventDone : WaitResult::Timeout;
            }
        }
    }
    eventMask = eventsSinceLastWait(queued) & FEventMask.load();
    return eventMask != 0 ? WaitResult::EventDone : WaitResult::Timeout;
}

uint32_t PosixSerialBackend::eventsSinceLastWait(uint32_t queuedBefore) {
    const int fd = FFd.load();
    uint32_t events = 0;
    uint32_t queued = 0;
    SerialStatus ignored;
    if (queuedBytes(fd, queued, ignored) && queued > queuedBefore) {
        events |= comm::EV_RXCHAR;
    }
    int lines = 0;
    if (FHasModemLines.load() && ::ioctl(fd, TIOCMGET, &lines) == 0) {
        const uint32_t now = modemBits(lines);
        const uint32_t changed = now ^ FLastModem;
        if ((changed & comm::MS_CTS_ON) != 0) {
            events |= comm::EV_CTS;
        }
        if ((changed & comm::MS_DSR_ON) != 0) {
            events |= comm::EV_DSR;
        }
        if ((changed & now & comm::MS_RING_ON) != 0) {
            events |= comm::EV_RING;
        }
        if ((changed & comm::MS_RLSD_ON) != 0) {
            events |= comm::EV_RLSD;
        }
        FLastModem = now;
    }
    return events;
}

SerialStatus PosixSerialBackend::clearError(uint32_t& errors, ComStat& stat) {
    const int fd = FFd.load();
    if (fd < 0) {
        return SerialStatus::error(EBADF);
    }
    errors = 0;
    stat = ComStat{};
    if (FGone.load()) {
        // The bytes taken before the device went are still there to be read.
        const std::lock_guard lock(FInMutex);
        stat.inQueue = static_cast<uint32_t>(FIn.size());
        return SerialStatus::success();
    }
    int out = 0;
    SerialStatus failure;
    if (!queuedBytes(fd, stat.inQueue, failure)) {
        return failure;
    }
    if (::ioctl(fd, TIOCOUTQ, &out) != 0) {
        return deviceFailure(errno);
    }
    stat.outQueue = static_cast<uint32_t>(out);

    // UART drivers count line errors; an increase since the last call is a new error.
    serial_icounter_struct counts{};
    if (!FHasCounters.load()) {
        return SerialStatus::success();
    }
    if (::ioctl(fd, TIOCGICOUNT, &counts) != 0) {
        if (unsupported(errno)) {
            FHasCounters = false;
        }
    } else {
        const std::lock_guard lock(FCountMutex);
        if (FCountsKnown) {
            if (counts.buf_overrun != FBufferOverrun) {
                errors |= comm::CE_RXOVER;
            }
            if (counts.overrun != FOverrun) {
                errors |= comm::CE_OVERRUN;
            }
            if (counts.parity != FParity) {
                errors |= comm::CE_RXPARITY;
            }
            if (counts.frame != FFrame) {
                errors |= comm::CE_FRAME;
            }
            if (counts.brk != FBreak) {
                errors |= comm::CE_BREAK;
            }
        }
        FCountsKnown = true;
        FBufferOverrun = counts.buf_overrun;
        FOverrun = counts.overrun;
        FParity = counts.parity;
        FFrame = counts.frame;
        FBreak = counts.brk;
    }
    return SerialStatus::success();
}

SerialStatus PosixSerialBackend::modemStatus(uint32_t& status) {
    const int fd = FFd.load();
    if (fd < 0) {
        return SerialStatus::error(EBADF);
    }
    status = 0;
    if (FGone.load() || !FHasModemLines.load()) {
        return SerialStatus::success();
    }
    int lines = 0;
    if (::ioctl(fd, TIOCMGET, &lines) != 0) {
        if (unsupported(errno)) {
            FHasModemLines = false;
            return SerialStatus::success();
        }
        return deviceFailure(errno);
    }
    status = modemBits(lines);
    return SerialStatus::success();
}

SerialStatus PosixSerialBackend::escape(EscapeFunction function) {
    const int fd = FFd.load();
    if (fd < 0) {
        return SerialStatus::error(EBADF);
    }
    int result = 0;
    switch (function) {
    case EscapeFunction::SetBreak:
        result = ::ioctl(fd, TIOCSBRK);
        break;
    case EscapeFunction::ClrBreak:
        result = ::ioctl(fd, TIOCCBRK);
        break;
    case EscapeFunction::SetRts:
    case EscapeFunction::ClrRts:
    case EscapeFunction::SetDtr:
    case EscapeFunction::ClrDtr: {
        const bool rts = function == EscapeFunction::SetRts || function == EscapeFunction::ClrRts;
        const bool set = function == EscapeFunction::SetRts || function == EscapeFunction::SetDtr;
        const int line = rts ? TIOCM_RTS : TIOCM_DTR;
        result = ::ioctl(fd, set ? TIOCMBIS : TIOCMBIC, &line);
        break;
    }
    }
    if (result != 0) {
        if (unsupported(errno)) {
            return SerialStatus::success(); // no such line on this device
        }
        return deviceFailure(errno);
    }
    return SerialStatus::success();
}

SerialStatus PosixSerialBackend::purge(uint32_t flags) {
    const int fd = FFd.load();
    if (fd < 0) {
        return SerialStatus::error(EBADF);
    }
    if ((flags & (comm::PURGE_TXABORT | comm::PURGE_RXABORT)) != 0) {
        signalWake();
    }
    const bool rx = (flags & comm::PURGE_RXCLEAR) != 0;
    const bool tx = (flags & comm::PURGE_TXCLEAR) != 0;
    if (rx) {
        const std::lock_guard lock(FInMutex);
        FIn.clear();
    }
    if (!rx && !tx) {
        return SerialStatus::success();
    }
    if (::tcflush(fd, rx && tx ? TCIOFLUSH : (rx ? TCIFLUSH : TCOFLUSH)) != 0) {
        return deviceFailure(errno);
    }
    return SerialStatus::success();
}

uint32_t PosixSerialBackend::tickMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const auto ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms); // wraps like a tick counter
}

SerialStatus PosixSerialBackend::deviceFailure(int error) {
    if (deviceGone(error)) {
        FGone = true;
    }
    return SerialStatus::error(error);
}

void PosixSerialBackend::signalWake() {
    const int fd = FWakeFd.load();
    if (fd >= 0) {
        const uint64_t one = 1;
        const ssize_t written = ::write(fd, &one, sizeof one);
        static_cast<void>(written); // a saturated counter is still signalled
    }
}

void PosixSerialBackend::drainWake() {
    const int fd = FWakeFd.load();
    if (fd >= 0) {
        uint64_t count = 0;
        const ssize_t got = ::read(fd, &count, sizeof count);
        static_cast<void>(got); // nothing to drain is fine
    }
}

bool PosixSerialBackend::sleepOnWake(uint32_t timeoutMs) {
    pollfd wake{FWakeFd.load(), POLLIN, 0};
    if (::poll(&wake, 1, pollTimeout(timeoutMs)) > 0 && (wake.revents & POLLIN) != 0) {
        drainWake();
        return true;
    }
    return false;
}

std::unique_ptr<SerialBackend> makeDefaultSerialBackend() {
    return std::make_unique<PosixSerialBackend>();
}

} // namespace rovan
