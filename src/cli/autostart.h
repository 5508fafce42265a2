#pragma once

#include <QString>
#include <cstdio>
#include <string>
#include <vector>

namespace rovan {

// `rovan --autostart on|off`: a car PC starts the instrument by itself at every login through
// the XDG autostart entry $XDG_CONFIG_HOME/autostart/rovan.desktop (~/.config/autostart).

// The entry's path for this environment.
QString autostartFile();

// The entry that starts `program` with `args` (the command line without --autostart), each
// argument quoted as the Desktop Entry rules of Exec ask.
std::string autostartEntry(const std::string& program, const std::vector<std::string>& args);

// `args` without the --autostart option and its value, with the relative files and folders
// of --config, --data-dir, --replay and a --port path made absolute against `workingDir`
// (the login starts the program elsewhere).
std::vector<std::string> autostartArgs(const std::vector<std::string>& args,
                                       const QString& workingDir);

// Writes ("on") or removes ("off") the entry and says what it did on `out`, or why it could
// not on `err`. Returns the exit status: 0 done, 1 the file could not be written or removed.
int runAutostart(const std::string& mode, const std::vector<std::string>& args, std::FILE* out,
                 std::FILE* err);

} // namespace rovan
