#pragma once

#include "nmea/fix_hooks.h"
#include "nmea/nav_state.h"
#include "nmea/odometer_counters.h"

#include <cstdio>
#include <string>

namespace rovan {

// Prints one JSON object per line each time the instrument would be redrawn:
// {"line":N,"type":"GGA","utc":"hh:mm:ss","lat":[d,m,s],"lon":[d,m,s],"alt":x,
//  "speed":x,"course":x,"key":"...","trip":x,"total":x}
// Numbers are written in their shortest exact form with "." as the decimal point.
class JsonFixWriter : public FixHooks {
public:
    JsonFixWriter(const OdometerCounters& counters, std::FILE* out);
    ~JsonFixWriter() override;

    void redraw(const NavState& nav, long lineNumber, FixSentence kind) override;

    // Writes what is buffered; returns false when the output failed.
    bool flush();
    long objectsWritten() const { return written_; }

private:
    const OdometerCounters& counters_;
    std::FILE* out_;
    std::string buffer_;
    long written_ = 0;
};

// Formats one redraw as the JSON object above (without the line end).
std::string fixJson(const NavState& nav, long lineNumber, FixSentence kind,
                    const OdometerCounters& counters);

} // namespace rovan
