#pragma once

#include "app/main_window.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace rovan {

class TDlgKM;
class TDlgMenu;
class TDlgPosi;
class TDlgTast;
class TDLGMM;
class TfmTempo;
class TfmTest;
class TInfoBox;
class TProtokoll;

// Every window of the program, created once in the fixed start-up order, each finishing
// its creation before the next is made:
//   1. TForm1, the instrument (loads settings and lists, names the port, leaves it off)
//   2. TfmTest, the tachograph chart
//   3. TDlgKM, the odometer (copies the stored total)
//   4. TInfoBox, the about box (writes its font into a temporary folder and registers it)
//   5. TProtokoll, the NMEA log
//   6. TDlgMenu, the touch menu: switches the port on, so GPS data flows from here on
//   7. TDlgTast, the on-screen keyboard (the menu names saved places on it)
//   8. TDlgPosi, the current-position dialog (driven by the place lookup of every fix)
//   9. TDLGMM, the multimedia dialog (reads the loop setting and the last media file)
//  10. TfmTempo, the speed-warning dialog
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

    TForm1& form() { return *form_; }
    TfmTest& chart() { return *chart_; }
    TDlgKM& odometer() { return *odometer_; }
    TInfoBox& infoBox() { return *infoBox_; }
    TProtokoll& log() { return *log_; }
    TDlgMenu& menu() { return *menu_; }
    TDlgTast& keyboard() { return *keyboard_; }
    TDlgPosi& positionDialog() { return *positionDialog_; }
    TDLGMM& mediaDialog() { return *mediaDialog_; }
    TfmTempo& tempo() { return *tempo_; }

private:
    // The about box's font file lives here for the run (not in the user's data folder).
    QTemporaryDir fontFolder_{QDir::temp().filePath(QStringLiteral("rovan-font-XXXXXX"))};
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TfmTest> chart_;
    std::unique_ptr<TDlgKM> odometer_;
    std::unique_ptr<TInfoBox> infoBox_;
    std::unique_ptr<TProtokoll> log_;
    std::unique_ptr<TDlgMenu> menu_;
    std::unique_ptr<TDlgTast> keyboard_;
    std::unique_ptr<TDlgPosi> positionDialog_;
    std::unique_ptr<TDLGMM> mediaDialog_;
    std::unique_ptr<TfmTempo> tempo_;
};

} // namespace rovan
