#pragma once

#include <QString>

namespace rovan {

// Outcome of reading or writing a file or folder. The model only says what went wrong;
// the window decides how to show it.
struct IoResult {
    bool ok = true;
    QString message; // German text for the user, empty when ok

    static IoResult success() { return {}; }
    static IoResult failure(QString text) { return {false, std::move(text)}; }
};

} // namespace rovan
