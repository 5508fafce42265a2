#include "ui/instrument_tools.h"

#include "ui/dialogs/about_box.h"
#include "ui/dialogs/media_dialog.h"
#include "ui/dialogs/nmea_log_window.h"
#include "ui/dialogs/odometer_dialog.h"
#include "ui/dialogs/speed_warning_dialog.h"
#include "ui/dialogs/tachograph_window.h"
#include "ui/dialogs/touch_menu.h"
#include "ui/places_and_playlist.h"

namespace rovan {

namespace {

// Shows a window that is shown without being modal, or brings it to the front again.
void bringUp(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

InstrumentTools::InstrumentTools(PlacesAndPlaylist& lists) : lists_(lists) {}

void InstrumentTools::attachPlaceDialog(PlaceDialog& dialog) {
    placeDialog_ = &dialog;
    placeWatch_.emplace(lists_.places(), dialog);
}

void InstrumentTools::chartSample(const NavState& nav) {
    if (chart_ != nullptr)
        chart_->addSample(nav.altitudeM, nav.speedKmh, nav.courseDeg);
}

void InstrumentTools::countersChanged() {
    if (odometer_ != nullptr)
        odometer_->showCounters();
}

void InstrumentTools::statisticsChanged() {
    if (odometer_ != nullptr)
        odometer_->showStatistics();
}

bool InstrumentTools::logging() const {
    return log_ != nullptr && log_->isLogging();
}

void InstrumentTools::logLine(std::string_view line) {
    if (log_ != nullptr)
        log_->appendLine(line);
}

void InstrumentTools::rmcHandled(NavState& nav) {
    if (placeWatch_ && !(touchMenu_ != nullptr && touchMenu_->isVisible()))
        placeWatch_->rmcHandled(nav);
}

void InstrumentTools::showAboutBox() {
    if (aboutBox_ != nullptr)
        aboutBox_->showBox();
}

void InstrumentTools::openLog() {
    if (log_ != nullptr)
        log_->openLog();
}

void InstrumentTools::openTouchMenu(const MenuInputs& inputs, int tempoLimit, bool tempoOn,
                                    int speedoPercent) {
    if (touchMenu_ == nullptr)
        return;
    // The place dialog steps aside while the menu is open, and the place lookup waits
    // (rmcHandled), so that a place saved while standing on it does not come up over the
    // menu. Afterwards it is back as it was; the next fix updates it.
    const bool placeShown = placeDialog_ != nullptr && placeDialog_->isVisible();
    if (placeShown)
        placeDialog_->hide();
    const int choice = touchMenu_->open(inputs.key, inputs.courseText);
    if (placeShown)
        placeDialog_->show();
    switch (choice) {
    case TouchMenu::kOdometer:
        if (odometer_ != nullptr)
            bringUp(*odometer_);
        break;
    case TouchMenu::kChart:
        if (chart_ != nullptr)
            bringUp(*chart_);
        break;
    case TouchMenu::kMultimedia:
        lists_.setMediaDialogShown(true);
        if (mediaDialog_ != nullptr)
            mediaDialog_->showFromMenu();
        break;
    case TouchMenu::kTempo:
        if (speedWarningDialog_ != nullptr) {
            speedWarningDialog_->setTempo(tempoLimit, tempoOn);
            speedWarningDialog_->setSpeedoPercent(speedoPercent);
            bringUp(*speedWarningDialog_);
        }
        break;
    default: // "Zurück", or a place saved: nothing more
        break;
    }
}

} // namespace rovan
