/*
 * Works out the port, rate and recording a run uses: the constructor takes each from the command
 * line or the stored settings, the choose methods record a menu choice, and storeInto writes back
 * a value in use only where no command-line value alone set it.
 */
#include "settings/run_settings.h"

#include <utility>

namespace rovan {

RunSettings::RunSettings() : RunSettings(defaultSettings(), RunOverrides{}) {}

RunSettings::RunSettings(const Settings& stored, const RunOverrides& commandLine,
                         PortSpelling spelling)
    : spelling_(std::move(spelling)), storedPort_(stored.comPort.left(kMaxPortNameLength)),
      storedBaudRate_(static_cast<uint32_t>(stored.baudRate)), storedRecording_(stored.recording),
      portOverridden_(!commandLine.port.isEmpty()),
      baudRate_(commandLine.baudRate != 0 ? commandLine.baudRate : storedBaudRate_),
      recording_(storedRecording_ || commandLine.record) {
    // An empty --port falls back to the stored name, already cut to kMaxPortNameLength.
    const QString& port = portOverridden_ ? commandLine.port : storedPort_;
    portName_ = spelling_ ? spelling_(port) : port;
}

void RunSettings::choosePort(const QString& name) {
    portName_ = spelling_ ? spelling_(name) : name;
    portChosen_ = true;
}

void RunSettings::chooseBaudRate(uint32_t rate) {
    baudRate_ = rate;
    baudRateChosen_ = true;
}

void RunSettings::chooseRecording(bool on) {
    recording_ = on;
    recordingChosen_ = true;
}

void RunSettings::storeInto(Settings& settings) const {
    // Without an override the stored port is written as the program spells it ("COM5" as
    // "Com5"); with one it goes back exactly as it was read.
    settings.comPort = portChosen_ || !portOverridden_ ? portName_ : storedPort_;
    // With a stored 4800 and --baud 9600, the run uses 9600 but 4800 is written back, until a menu
    // choice sets baudRateChosen_.
    settings.baudRate = static_cast<int>(baudRateChosen_ ? baudRate_ : storedBaudRate_);
    settings.recording = recordingChosen_ ? recording_ : storedRecording_;
}

} // namespace rovan
