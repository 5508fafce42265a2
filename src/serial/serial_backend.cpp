#include "serial/serial_backend.h"

#include <string.h>

namespace rovan {

SerialStatus SerialStatus::error(int errnoValue) {
    // A failing call that left errno at 0 must still count as a failure.
    const int value = errnoValue != 0 ? errnoValue : EIO;
    char buffer[256];
    SerialStatus status;
    status.code = static_cast<uint32_t>(value);
    status.text = strerror_r(value, buffer, sizeof buffer); // GNU variant: thread-safe
    return status;
}

} // namespace rovan
