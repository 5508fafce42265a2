#pragma once

#include <QString>
#include <QStringList>

namespace rovan {

// Where `rovan --demo` looks for the bundled drive "demo-drive.nmea", in this order:
//   1. next to the program: <programDir>/demo-drive.nmea
//   2. an installed tree:   <programDir>/../share/rovan/demo-drive.nmea
//   3. the source tree the program was built from: <sourceDataDir>/demo-drive.nmea
//      (the build passes its data/ folder; empty when not known)
QStringList demoRecordingCandidates(const QString& programDir, const QString& sourceDataDir);

// The first candidate that is a readable file, or an empty string.
QString findDemoRecording(const QString& programDir, const QString& sourceDataDir);

} // namespace rovan
