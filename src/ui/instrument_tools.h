#pragma once

#include "nmea/nav_state.h"
#include "ui/dialogs/place_dialog.h"

#include <optional>
#include <string_view>

namespace rovan {

class AboutBox;
class MediaDialog;
class NmeaLogWindow;
class OdometerDialog;
class PlacesAndPlaylist;
class SpeedWarningDialog;
class TachographWindow;
class TouchMenu;
struct MenuInputs;

// The windows around the instrument that it reaches. Each fix goes on to the chart, the
// odometer, the log window and the place lookup; a double click on the face opens the touch
// menu, whose buttons lead to the odometer, the chart, the multimedia dialog and the
// speed-warning dialog. The windows are handed over as start-up creates them (see
// program_windows.h); until then their steps are skipped.
class InstrumentTools {
public:
    explicit InstrumentTools(PlacesAndPlaylist& lists);

    void attachChart(TachographWindow& chart) { chart_ = &chart; }
    void attachOdometer(OdometerDialog& odometer) { odometer_ = &odometer; }
    void attachAboutBox(AboutBox& aboutBox) { aboutBox_ = &aboutBox; }
    void attachLog(NmeaLogWindow& log) { log_ = &log; }
    void attachTouchMenu(TouchMenu& menu) { touchMenu_ = &menu; }
    // Every RMC fix looks its position key up in the places list and drives this dialog,
    // except while the touch menu is open: the dialog then steps aside (both are centred on
    // the screen, and the modal menu would leave it unusable on top of the menu's buttons).
    void attachPlaceDialog(PlaceDialog& dialog);
    void attachMediaDialog(MediaDialog& dialog) { mediaDialog_ = &dialog; }
    void attachSpeedWarningDialog(SpeedWarningDialog& dialog) { speedWarningDialog_ = &dialog; }

    // The steps of a fix.
    void chartSample(const NavState& nav);
    // The odometer shows both figures, visible or not; its reduced box follows the trip.
    void countersChanged();
    // The odometer shows the trip statistics, visible or not.
    void statisticsChanged();
    // True exactly while the log window is open.
    bool logging() const;
    void logLine(std::string_view line);
    void rmcHandled(NavState& nav);

    // The keep-on-top timer's about box.
    void showAboutBox();
    // "Protokoll": the log window, modal; logging is on exactly while it is open.
    void openLog();
    // The touch menu, modal, with the position key and course of this moment; then the
    // window its button leads to. The speed-warning dialog starts from `tempoLimit`, `tempoOn`
    // and `speedoPercent`.
    void openTouchMenu(const MenuInputs& inputs, int tempoLimit, bool tempoOn, int speedoPercent);

private:
    PlacesAndPlaylist& lists_;
    TachographWindow* chart_ = nullptr;
    OdometerDialog* odometer_ = nullptr;
    AboutBox* aboutBox_ = nullptr;
    NmeaLogWindow* log_ = nullptr;
    TouchMenu* touchMenu_ = nullptr;
    PlaceDialog* placeDialog_ = nullptr;
    std::optional<PlaceWatch> placeWatch_;
    MediaDialog* mediaDialog_ = nullptr;
    SpeedWarningDialog* speedWarningDialog_ = nullptr;
};

} // namespace rovan
