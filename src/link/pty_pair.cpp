/*
 * Opens a pseudo-terminal pair, sets the slave side raw and keeps both descriptors. open() assigns
 * the members only after every step has succeeded, and close() releases the master and then the
 * slave.
 */
#include "link/pty_pair.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace rovan {

PtyPair::~PtyPair() {
    close();
}

SerialStatus PtyPair::open() {
    close();
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        return SerialStatus::fromErrno();
    }
    // Every failure after this point must also release the master.
    const auto fail = [&](int error) {
        ::close(master);
        return SerialStatus::error(error);
    };
    std::array<char, 128> name{};
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, name.data(), name.size()) != 0) {
        return fail(errno);
    }
    const int slave = ::open(name.data(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) {
        return fail(errno);
    }
    termios tio{};
    if (::tcgetattr(slave, &tio) != 0) {
        // Saved before close(), which may overwrite errno.
        const int error = errno;
        ::close(slave);
        return fail(error);
    }
    // Raw: no echo back into the master, no line editing, no CR/LF translation.
    ::cfmakeraw(&tio);
    // CLOCAL ignores the modem lines and CREAD enables receiving; with VMIN and VTIME at zero, a
    // read returns at once with whatever is there.
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    // The master is made non-blocking, so writing into a full line or reading an empty one does
    // not stall.
    const int flags = ::fcntl(master, F_GETFL);
    if (::tcsetattr(slave, TCSANOW, &tio) != 0 || flags < 0 ||
        ::fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(slave);
        return fail(error);
    }
    FMaster = master;
    FSlave = slave;
    FSlavePath = name.data();
    return SerialStatus::success();
}

void PtyPair::closeMaster() {
    if (FMaster >= 0) {
        ::close(FMaster);
        FMaster = -1;
    }
}

void PtyPair::close() {
    closeMaster();
    if (FSlave >= 0) {
        ::close(FSlave);
        FSlave = -1;
    }
}

} // namespace rovan
