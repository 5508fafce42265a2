#pragma once

#include "settings/settings_store.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace rovan {

// What the command line asks of this run.
struct RunOverrides {
    // --port, --gpsd, or the pseudo-terminal of --replay and --demo; empty: the stored "Com".
    QString port;
    // --baud; 0: the stored "Baud".
    uint32_t baudRate = 0;
    // --record: this run is recorded, whatever "Aufzeichnen" says.
    bool record = false;
};

// The receiver's port, its rate and the recording of one run, and what the settings keep
// of them. Each comes from one of three places:
//   - the stored value ("Com", "Baud", "Aufzeichnen"), when nothing else is given;
//   - the command line, for this run only: the stored value is written back unchanged;
//   - the popup menu ("Comport", "Baudrate", "Aufzeichnen"): the driver's new choice, used
//     at once and stored.
class RunSettings {
public:
    // How the program spells a port name ("COM5" is "Com5"); empty: as given.
    using PortSpelling = std::function<QString(const QString&)>;

    // A run with the defaults of a first start and nothing on the command line.
    RunSettings();
    RunSettings(const Settings& stored, const RunOverrides& commandLine,
                PortSpelling spelling = {});

    // What this run uses now.
    const QString& portName() const { return portName_; }
    uint32_t baudRate() const { return baudRate_; }
    bool recording() const { return recording_; }

    // A choice in the menu.
    void choosePort(const QString& name);
    void chooseBaudRate(uint32_t rate);
    void chooseRecording(bool on);

    // `settings` with "Com", "Baud" and "Aufzeichnen" as a write stores them: the value in
    // use where the command line gave none or the menu chose it, else the stored one.
    void storeInto(Settings& settings) const;

private:
    PortSpelling spelling_;
    QString storedPort_;
    uint32_t storedBaudRate_;
    bool storedRecording_;
    bool portOverridden_;
    QString portName_;
    uint32_t baudRate_;
    bool recording_;
    bool portChosen_ = false;
    bool baudRateChosen_ = false;
    bool recordingChosen_ = false;
};

} // namespace rovan
