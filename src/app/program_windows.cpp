#include "app/program_windows.h"

#include "app/about_box.h"
#include "app/keyboard_dialog.h"
#include "app/odometer_dialog.h"
#include "display/tfm_test.h"
#include "nmea/log_window.h"
#include "serial/serial_port.h"

namespace rovan {

ProgramWindows::ProgramWindows(MainWindowSetup setup)
    : form_(std::make_unique<TForm1>(std::move(setup))) {
    chart_ = std::make_unique<TfmTest>();
    form_->attachChart(*chart_);

    odometer_ = std::make_unique<TDlgKM>(form_->counters(), form_->storedTotalKm());
    form_->attachOdometer(*odometer_);

    infoBox_ = std::make_unique<TInfoBox>(form_->dataDirectory());
    form_->attachInfoBox(*infoBox_);

    log_ = std::make_unique<TProtokoll>();
    form_->attachLog(*log_);

    // TODO(touch menu): create TDlgMenu here; its creation switches the port on, and this
    // line goes.
    form_->SerialPort1().setActive(true);

    keyboard_ = std::make_unique<TDlgTast>();

    // TODO(position dialog): create TDlgPosi here.
    // TODO(multimedia dialog): create TDLGMM here.
    // TODO(speed warning): create TfmTempo here.
}

ProgramWindows::~ProgramWindows() {
    form_->SerialPort1().setActive(false);
    keyboard_.reset();
    log_.reset();
    infoBox_.reset();
    odometer_.reset();
    chart_.reset();
    form_.reset();
}

} // namespace rovan
