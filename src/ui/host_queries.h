#pragma once

#include <string>

namespace rovan {

// The decimal separator of the user's locale as UTF-8 ("," under a German locale).
std::string systemDecimalSeparator();

} // namespace rovan
