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
class JournalWindow;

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
//  11. JournalWindow, the journal of drives ("Fahrtenbuch", from the odometer and the menu)
// All but the instrument stay hidden until something shows them. They live until the
// program ends and go in the reverse order, the instrument last: the multimedia dialog
// clears the instrument's mediaDialogShown as it goes.
class ProgramWindows {
public:
    explicit ProgramWindows(InstrumentWindowSetup setup);
    // The port goes off first, so that no received block reaches a window being destroyed.
    ~ProgramWindows();

    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    InstrumentWindow& instrument() { return *instrument_; }
    TachographWindow& chart() { return *chart_; }
    OdometerDialog& odometer() { return *odometer_; }
    AboutBox& aboutBox() { return *aboutBox_; }
    NmeaLogWindow& log() { return *log_; }
    TouchMenu& touchMenu() { return *touchMenu_; }
    KeyboardDialog& keyboard() { return *keyboard_; }
    PlaceDialog& placeDialog() { return *placeDialog_; }
    MediaDialog& mediaDialog() { return *mediaDialog_; }
    SpeedWarningDialog& speedWarningDialog() { return *speedWarningDialog_; }
    JournalWindow& journalWindow() { return *journalWindow_; }

private:
    // The windows with colours of their own in the palette the instrument shows; the others
    // follow the application's palette.
    void showPalette(Palette palette);

    // The about box's font file lives here for the run (not in the user's data folder).
    QTemporaryDir fontFolder_{QDir::temp().filePath(QStringLiteral("rovan-font-XXXXXX"))};
    std::unique_ptr<InstrumentWindow> instrument_;
    std::unique_ptr<TachographWindow> chart_;
    std::unique_ptr<OdometerDialog> odometer_;
    std::unique_ptr<AboutBox> aboutBox_;
    std::unique_ptr<NmeaLogWindow> log_;
    std::unique_ptr<TouchMenu> touchMenu_;
    std::unique_ptr<KeyboardDialog> keyboard_;
    std::unique_ptr<PlaceDialog> placeDialog_;
    std::unique_ptr<MediaDialog> mediaDialog_;
    std::unique_ptr<SpeedWarningDialog> speedWarningDialog_;
    std::unique_ptr<JournalWindow> journalWindow_;
};

} // namespace rovan
