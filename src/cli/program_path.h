#pragma once

#include <QString>

namespace rovan {

// The running program file, with links resolved (works without an application object).
QString programFile();

// The folder of the running program file.
QString programDirectory();

} // namespace rovan
