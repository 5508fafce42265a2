#pragma once

// Shared by the serial tests: the worker hands its blocks over through the event loop of the
// main thread, so the tests wait with it running.

#include "wait_until.h"

namespace rovan::test {

} // namespace rovan::test
