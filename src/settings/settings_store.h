#pragma once

#include "files/io_result.h"

#include <QString>

namespace rovan {

// The twenty-two stored settings of the instrument window. Their names in the file and
// their defaults are listed once, in the table in settings_store.cpp; defaultSettings()
// gives the values of a first start.
struct Settings {
    // First block: read all or nothing, except "KmGes", which is read on its own.
    int left = 0;                 // "Left": window left edge, screen pixels
    int top = 0;                  // "Top": window top edge, screen pixels
    int transparencyPercent = 0;  // "Trans": 0 = opaque; kept within 0..70 when read
    QString comPort;              // "Com": serial port name, at most 255 characters
    bool altitudeRing = false;    // "Hoehenring": "&Höhenring" checked
    bool rotatingCompass = false; // "Kompass": "&Kompass" checked
    double storedTotalKm = 0.0;   // "KmGes": odometer total, km
    QString lastMediaFile;        // "Last": media file playing or last played
    bool loopPlaylist = false;    // "Endlos"
    QString resumePosition;       // "Lastposi": player position in the current track
    // Second block: read all or nothing.
    int tempoLimit = 0;   // "Tempo": speed warning limit, km/h
    bool tempoOn = false; // "IsTempo": speed warning switched on
    // Each in a block of its own, so that a settings file without them keeps the others.
    int baudRate = 4800;    // "Baud": the receiver's rate; another than kBaudRates reads as 4800
    bool recording = false; // "Aufzeichnen": every received byte goes to a file
    // Added later still, each on its own; a value outside its range reads as the default.
    int nightMode = 0;         // "Nacht": 0 automatic (by the sun), 1 day, 2 night
    bool nightPalette = false; // "Nachtpalette": the night palette was in force at the write
    int mirror = 0;            // "Spiegel": 0 none, 1 left-right, 2 top-bottom
    int speedoPercent = 0;     // "Tacho": the speedometer match, -10 ... +10 percent
    // The trip statistics (TripTotals), each on its own; a negative value reads as 0.
    int movingSeconds = 0;  // "Fahrzeit": moving time, whole seconds
    int stoppedSeconds = 0; // "Standzeit": stopped time, whole seconds
    double movingKm = 0.0;  // "FahrKm": distance counted while moving (8 bytes, as "KmGes")
    double maxKmh = 0.0;    // "MaxKmh": confirmed maximum speed (8 bytes)

    bool operator==(const Settings&) const = default;
};

Settings defaultSettings();

// Highest stored transparency that is used; a larger one is read as this.
inline constexpr int kMaxTransparencyPercent = 70;
// Longest port name passed on to the serial component.
inline constexpr int kMaxPortNameLength = 255;

// Reads the settings at start-up and writes them while the total changes and when the
// window closes: an INI file, group "1.0", by default the user's ~/.config/Quendel/rovan.ini.
//
// The two blocks (the window's values without "KmGes", and "Tempo" with "IsTempo") are each
// read all or nothing: a value that is missing or not of its type (an integer that does not
// convert, a string that is not a plain string) gives the whole block its defaults.
// "KmGes" is read on its own, so no other value can reset the total: 8 bytes holding a
// finite little-endian double, or a finite decimal text written by hand ("1234.5"). When
// the file exists but its total cannot be read, the file is copied as it stands to
// "<file>.bad" (unless such a copy exists) and standard error says so, before any write.
//
// A settings file that is not a regular file (a folder, a FIFO) or a symbolic link to
// nothing is never opened: reading gives the defaults and a problem text, writing fails and
// the link stays. A store whose load() found such a link never writes through it, also when
// the file it points to comes later (a partition mounted late keeps its own total).
//
// A write counts as done only when every byte reached the disk and the new file reads back
// as meant (settings_file_write.h); otherwise the old file stays as it was.
class SettingsStore {
public:
    // The user's settings file.
    SettingsStore();
    // Another settings file (--config FILE).
    explicit SettingsStore(QString iniPath);

    // `problem`, when given, receives a German text for the user when the file exists but
    // cannot be used as a settings file; it is left alone otherwise.
    Settings load(QString* problem = nullptr);
    // Writes all twenty-two values (keeping any other value of the file) into a new file that
    // then replaces the old one. Fails, with a German text, only when this write failed;
    // a lock held by another program is waited for one second at the most, and a lock file
    // that is not a regular file fails the write at once. May run on another thread than
    // load(), but not on two at once.
    IoResult save(const Settings& settings) const;

    const QString& fileName() const { return fileName_; }

private:
    QString fileName_;
    bool linkedToNothingAtLoad_ = false;
};

} // namespace rovan
