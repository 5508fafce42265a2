/*
 * Builds every window in a fixed order, attaching each to the instrument form (the keyboard to the
 * menu) as soon as it exists, and destroys them in the reverse order.
 */
#include "app/program_windows.h"

#include "app/about_box.h"
#include "app/keyboard_dialog.h"
#include "app/odometer_dialog.h"
#include "app/touch_menu.h"
#include "display/tempo_dialog.h"
#include "display/tfm_test.h"
#include "nmea/log_window.h"
#include "places/media_dialog.h"
#include "places/position_dialog.h"
#include "serial/serial_port.h"

namespace rovan {

ProgramWindows::ProgramWindows(MainWindowSetup setup)
    : form_(std::make_unique<TForm1>(std::move(setup))) {
    chart_ = std::make_unique<TfmTest>();
    form_->attachChart(*chart_);

    odometer_ = std::make_unique<TDlgKM>(form_->counters(), form_->storedTotalKm());
    form_->attachOdometer(*odometer_);

    // fontFolder_ is declared before form_, so it exists when the about box is built and is
    // removed only after every window is gone.
    infoBox_ = std::make_unique<TInfoBox>(fontFolder_.path());
    form_->attachInfoBox(*infoBox_);

    log_ = std::make_unique<TProtokoll>();
    form_->attachLog(*log_);

    // From here on GPS data flows: every window the per-fix steps reach exists already,
    // and the ones created below are only shown by the user or by a recognised place.
    TForm1& form = *form_;
    // The callback holds a reference to the form, which stays valid because the form is destroyed
    // last.
    menu_ = std::make_unique<TDlgMenu>(form.mmOrte(), [&form] { form.link().setActive(true); });
    form.attachTouchMenu(*menu_);

    keyboard_ = std::make_unique<TDlgTast>();
    menu_->attachKeyboard(*keyboard_);

    positionDialog_ = std::make_unique<TDlgPosi>(form.mmOrte(), form.nav());
    form.attachPositionDialog(*positionDialog_);

    MediaDialogFields fields;
    // The media dialog reaches the form's drive and dialog flag only through these callbacks, each
    // holding a reference to the form.
    fields.mediaDrive = [&form] { return form.mediaDrive(); };
    fields.setMediaDrive = [&form](const QString& drive) { form.setMediaDrive(drive); };
    fields.setMmDialogShown = [&form](bool shown) { form.setMmDialogShown(shown); };
    mediaDialog_ = std::make_unique<TDLGMM>(form.mmPlay(), form.MediaPlayer1(), form.playlist(),
                                            std::move(fields));
    form.attachMediaDialog(*mediaDialog_);

    tempo_ = std::make_unique<TfmTempo>();
    form.attachTempo(*tempo_);
}

ProgramWindows::~ProgramWindows() {
    form_->SerialPort1().setActive(false);
    tempo_.reset();
    mediaDialog_.reset();
    positionDialog_.reset();
    keyboard_.reset();
    menu_.reset();
    log_.reset();
    infoBox_.reset();
    odometer_.reset();
    chart_.reset();
    // The form goes last because the media dialog and the menu's callback refer to it.
    form_.reset();
}

} // namespace rovan
