#pragma once

#include "cli/options.h"

#include <string>

namespace rovan {

// The files and folders named on the command line, checked before anything starts, so that
// a wrong one is said at once instead of in a box or at exit:
// - --data-dir DIR must be a folder in which files can be read and created (it is made
//   when missing);
// - --config FILE must not be a folder or anything else but a regular file (a missing
//   file is made at the first write);
// - with --decode --record, the recording folder "fahrten" in the data folder must be one
//   in which a file can be created (made when missing).
// Empty when all of them can be used, else what is wrong, for one line on standard error.
std::string pathOptionProblem(const Options& options);

} // namespace rovan
