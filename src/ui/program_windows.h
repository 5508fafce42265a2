#pragma once

#include "ui/instrument_window.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace rovan {

class OdometerDialog;
class TouchMenu;
class PlaceDialog;
class KeyboardDialog;
class MediaDialog;
class SpeedWarningDialog;
class TachographWindow;
class AboutBox;
class NmeaLogWindow;

// Every window of the program, created once in the fixed start-up order, each finishing
// its creation before the next is made:
//   1. InstrumentWindow, the instrument (loads settings and lists, names the port, leaves it off)
//   2. TachographWindow, the tachograph chart
//   3. OdometerDialog, the odometer (copies the stored total)
//   4. AboutBox, the about box (writes its font into a temporary folder and registers it)
//   5. NmeaLogWindow, the NMEA log
//   6. TouchMenu, the touch menu: switches the port on, so GPS data flows from here on
//   7. KeyboardDialog, the on-screen keyboard (the menu names saved places on it)
//   8. PlaceDialog, the current-position dialog (driven by the place lookup of every fix)
//   9. MediaDialog, the multimedia dialog (reads the loop setting and the last media file)
//  10. SpeedWarningDialog, the speed-warning dialog
// All but the instrument stay hidden until something shows them. They live until the
// program ends and go in the reverse order, the instrument last: the multimedia dialog
// clears the instrument's mmDialogShown as it goes.
class ProgramWindows {
public:
    explicit ProgramWindows(MainWindowSetup setup);
    // The port goes off first, so that no received block reaches a window being destroyed.
    ~ProgramWindows();

    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    InstrumentWindow& form() { return *form_; }
    TachographWindow& chart() { return *chart_; }
    OdometerDialog& odometer() { return *odometer_; }
    AboutBox& infoBox() { return *infoBox_; }
    NmeaLogWindow& log() { return *log_; }
    TouchMenu& menu() { return *menu_; }
    KeyboardDialog& keyboard() { return *keyboard_; }
    PlaceDialog& positionDialog() { return *positionDialog_; }
    MediaDialog& mediaDialog() { return *mediaDialog_; }
    SpeedWarningDialog& tempo() { return *tempo_; }

private:
    // The about box's font file lives here for the run (not in the user's data folder).
    QTemporaryDir fontFolder_{QDir::temp().filePath(QStringLiteral("rovan-font-XXXXXX"))};
    std::unique_ptr<InstrumentWindow> form_;
    std::unique_ptr<TachographWindow> chart_;
    std::unique_ptr<OdometerDialog> odometer_;
    std::unique_ptr<AboutBox> infoBox_;
    std::unique_ptr<NmeaLogWindow> log_;
    std::unique_ptr<TouchMenu> menu_;
    std::unique_ptr<KeyboardDialog> keyboard_;
    std::unique_ptr<PlaceDialog> positionDialog_;
    std::unique_ptr<MediaDialog> mediaDialog_;
    std::unique_ptr<SpeedWarningDialog> tempo_;
};

} // namespace rovan
