#pragma once

#include "serial/serial_backend.h"

#include <string>

namespace rovan {

// A pseudo-terminal pair standing in for a serial line: what is written into the master
// side arrives at the slave device, which a serial port opens by its path like a real
// receiver. The pair keeps the slave open itself (raw, non-blocking), so the line stays
// up while the receiving side closes and reopens it.
class PtyPair {
public:
    PtyPair() = default;
    ~PtyPair();

    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    SerialStatus open();
    bool isOpen() const { return FMaster >= 0; }
    // The non-blocking master descriptor, -1 when closed.
    int master() const { return FMaster; }
    // The pair's own descriptor of the slave side (its terminal settings are the line's).
    int slave() const { return FSlave; }
    // The slave device, e.g. "/dev/pts/3".
    const std::string& slavePath() const { return FSlavePath; }

    // Closes the master side: for the slave this is a line that has gone away.
    void closeMaster();
    void close();

private:
    int FMaster = -1;
    int FSlave = -1;
    std::string FSlavePath;
};

} // namespace rovan
