#pragma once

#include <string>

namespace rovan {

// Whether the host's time zone is on daylight-saving time right now (false when it cannot
// tell). Asked once per redraw by the window; tests pass a fixed value instead.
bool daylightSavingNow();

// The decimal separator of the user's locale as UTF-8 ("," under a German locale).
std::string systemDecimalSeparator();

} // namespace rovan
