#include "ui/program_windows.h"

#include "ui/dialogs/about_box.h"
#include "ui/dialogs/keyboard_dialog.h"
#include "ui/dialogs/odometer_dialog.h"
#include "ui/dialogs/touch_menu.h"
#include "ui/dialogs/speed_warning_dialog.h"
#include "ui/dialogs/tachograph_window.h"
#include "ui/dialogs/nmea_log_window.h"
#include "ui/dialogs/media_dialog.h"
#include "ui/dialogs/place_dialog.h"
#include "serial/serial_port.h"

namespace rovan {

ProgramWindows::ProgramWindows(MainWindowSetup setup)
    : form_(std::make_unique<InstrumentWindow>(std::move(setup))) {
    chart_ = std::make_unique<TachographWindow>();
    form_->attachChart(*chart_);

    odometer_ = std::make_unique<OdometerDialog>(form_->counters(), form_->storedTotalKm());
    form_->attachOdometer(*odometer_);

    infoBox_ = std::make_unique<AboutBox>(fontFolder_.path());
    form_->attachInfoBox(*infoBox_);

    log_ = std::make_unique<NmeaLogWindow>();
    form_->attachLog(*log_);

    // From here on GPS data flows: every window the per-fix steps reach exists already,
    // and the ones created below are only shown by the user or by a recognised place.
    InstrumentWindow& form = *form_;
    menu_ = std::make_unique<TouchMenu>(form.mmOrte(), [&form] { form.link().setActive(true); });
    form.attachTouchMenu(*menu_);

    keyboard_ = std::make_unique<KeyboardDialog>();
    menu_->attachKeyboard(*keyboard_);

    positionDialog_ = std::make_unique<PlaceDialog>(form.mmOrte(), form.nav());
    form.attachPositionDialog(*positionDialog_);

    MediaDialogFields fields;
    fields.mediaDrive = [&form] { return form.mediaDrive(); };
    fields.setMediaDrive = [&form](const QString& drive) { form.setMediaDrive(drive); };
    fields.setMmDialogShown = [&form](bool shown) { form.setMmDialogShown(shown); };
    mediaDialog_ = std::make_unique<MediaDialog>(form.mmPlay(), form.MediaPlayer1(), form.playlist(),
                                            std::move(fields));
    form.attachMediaDialog(*mediaDialog_);

    tempo_ = std::make_unique<SpeedWarningDialog>();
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
    form_.reset();
}

} // namespace rovan
