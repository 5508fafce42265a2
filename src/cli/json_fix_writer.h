#pragma once

#include "cli/clock_time.h"
#include "cli/json_number.h"
#include "nmea/fix_hooks.h"
#include "nmea/nav_state.h"
#include "trip/day_night.h"
#include "trip/odometer_counters.h"
#include "places/place_lookup.h"

#include <QStringList>
#include <cstdio>
#include <optional>
#include <string>

namespace rovan {

// Prints one JSON object per line each time the instrument would be redrawn:
// {"line":N,"type":"GGA","utc":"hh:mm:ss","lat":[d,m,s],"lon":[d,m,s],"alt":x,
//  "speed":x,"course":x,"key":"...","trip":x,"total":x,"place":"..."|null,
//  "date":"YYYY-MM-DD"|null,"palette":"day"|"night","clock":"hh:mm:ss"}
// Numbers are written in their shortest exact form with "." as the decimal point. "place"
// is the name of the stored place the last RMC sentence recognised, as the position dialog
// would show it, else null. "date" is the last RMC's date (null before one came), "palette"
// the face's day or night from the sun at the last fix, starting from day. "clock" is the
// time the face's hands show: the GPS time in the host's zone (clockTime()).
class JsonFixWriter : public FixHooks {
public:
    // The writer adds every distance the intake reports to `counters`.
    JsonFixWriter(OdometerCounters& counters, std::FILE* out);
    ~JsonFixWriter() override;

    // The stored places to recognise on every RMC sentence (none by default). The list
    // must outlive the writer.
    void setPlaces(const QStringList* places) { places_ = places; }

    void distanceCovered(double km) override { counters_.add(km); }
    void rmcHandled(NavState& nav) override;
    void redraw(const NavState& nav, long lineNumber, FixSentence kind) override;

    // Writes what is buffered; returns false when the output failed.
    bool flush();
    long objectsWritten() const { return written_; }

private:
    void appendFix(const NavState& nav, long lineNumber, FixSentence kind);

    OdometerCounters& counters_;
    std::FILE* out_;
    std::string buffer_;
    long written_ = 0;
    const QStringList* places_ = nullptr;
    PlaceRecognizer recognizer_;
    std::optional<std::string> place_; // UTF-8 name of the place the last RMC recognised
    RecentJsonNumbers odometerTexts_;  // trip and total
    DayNight dayNight_{Palette::Day};
    LocalClock localClock_;
};

} // namespace rovan
