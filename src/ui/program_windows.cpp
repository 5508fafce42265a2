/*
 * Builds every window of the program around the instrument, wires them together through Qt
 * connections and callbacks, and later destroys them. The constructor makes the instrument first
 * and then each other window in turn, handing each to the instrument's tools and, where needed, to
 * its lists. Colours are pushed to the windows that have their own, once at start and again on
 * each palette change of the instrument. The destructor switches the serial port off, then
 * destroys the windows in the reverse order of their creation, the instrument last.
 */
#include "ui/program_windows.h"

#include "serial/serial_port.h"
#include "trip/fix_instant.h"
#include "ui/drive_journal.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/journal_window.h"
#include "ui/dialogs/keyboard_dialog.h"
#include "ui/dialogs/media_dialog.h"
#include "ui/dialogs/nmea_log_window.h"
#include "ui/dialogs/odometer_dialog.h"
#include "ui/dialogs/place_dialog.h"
#include "ui/dialogs/speed_warning_dialog.h"
#include "ui/dialogs/tachograph_window.h"
#include "ui/dialogs/touch_menu.h"
#include "ui/instrument_menu.h"

#include <QAction>
#include <QDateTime>

namespace rovan {

ProgramWindows::ProgramWindows(InstrumentWindowSetup setup)
    : instrument_(std::make_unique<InstrumentWindow>(std::move(setup))) {
    // The lambdas below capture these by reference; they refer to objects owned by instrument_,
    // which is destroyed after every window that holds such a lambda.
    InstrumentWindow& instrument = *instrument_;
    InstrumentTools& tools = instrument.tools();
    PlacesAndPlaylist& lists = instrument.lists();

    chart_ = std::make_unique<TachographWindow>();
    chart_->setAltitudeRing(&instrument.face().altitudeRing());
    tools.attachChart(*chart_);

    // The odometer takes the stored total as it stands now, so the instrument must have loaded its
    // settings before this line.
    odometer_ = std::make_unique<OdometerDialog>(instrument.counters(), instrument.storedTotalKm());
    odometer_->attachStatistics(instrument.journal().statistics());
    tools.attachOdometer(*odometer_);

    // It comes up with each return of the instrument to the top; while it is on screen
    // "&Beenden" is disabled.
    aboutBox_ = std::make_unique<AboutBox>(fontFolder_.path());
    tools.attachAboutBox(*aboutBox_);
    QObject::connect(aboutBox_.get(), &AboutBox::quitEnabledChanged,
                     &instrument.popupMenu().quitItem(), &QAction::setEnabled);

    log_ = std::make_unique<NmeaLogWindow>();
    tools.attachLog(*log_);

    // From here on GPS data flows: every window the per-fix steps reach exists already,
    // and the ones created below are only shown by the user or by a recognised place.
    touchMenu_ = std::make_unique<TouchMenu>(lists.places(),
                                             [&instrument] { instrument.link().setActive(true); });
    tools.attachTouchMenu(*touchMenu_);
    // Place-list write failures from the menu and from the place dialog both end in the lists,
    // which show one box per run of the same failure.
    QObject::connect(touchMenu_.get(), &TouchMenu::placesWriteFailed, &lists,
                     &PlacesAndPlaylist::placesWriteFailed);

    keyboard_ = std::make_unique<KeyboardDialog>();
    touchMenu_->attachKeyboard(*keyboard_);

    placeDialog_ = std::make_unique<PlaceDialog>(lists.places(), instrument.nav());
    tools.attachPlaceDialog(*placeDialog_);
    QObject::connect(placeDialog_.get(), &PlaceDialog::placesWriteFailed, &lists,
                     &PlacesAndPlaylist::placesWriteFailed);

    // The media dialog reaches the drive and the shown flag only through these callbacks; they
    // stay valid because the lists belong to the instrument, which outlives the dialog.
    MediaDialogFields fields;
    fields.mediaDrive = [&lists] { return lists.mediaDrive(); };
    fields.setMediaDrive = [&lists](const QString& drive) { lists.setMediaDrive(drive); };
    fields.setShownFromMenu = [&lists](bool shown) { lists.setMediaDialogShown(shown); };
    mediaDialog_ = std::make_unique<MediaDialog>(lists.playlistLines(), lists.mediaPlayer(),
                                                 lists.playlist(), std::move(fields));
    tools.attachMediaDialog(*mediaDialog_);
    // The lists keep a plain pointer to the dialog, which is one reason the dialog must be
    // destroyed before the instrument.
    lists.attachMediaDialog(*mediaDialog_);

    // Its changes reach the face at the next redraw.
    speedWarningDialog_ = std::make_unique<SpeedWarningDialog>();
    tools.attachSpeedWarningDialog(*speedWarningDialog_);
    // With the instrument as context, the connection is dropped when either the dialog or the
    // instrument is destroyed.
    QObject::connect(speedWarningDialog_.get(), &SpeedWarningDialog::tempoChanged, &instrument,
                     [&instrument](int limit, bool on) {
                         instrument.setTempoLimit(limit);
                         instrument.setTempoOn(on);
                     });
    QObject::connect(speedWarningDialog_.get(), &SpeedWarningDialog::speedoChanged, &instrument,
                     &InstrumentWindow::setSpeedoPercent);

    // "Heute" is the day of the last fix in local time, as the clock hands show it: a car
    // PC's own clock may be years wrong. Before any dated fix, the computer's date.
    const auto today = [&instrument] {
        const std::optional<std::int64_t> fixMs = rmcInstantMs(instrument.nav());
        if (!fixMs)
            return QDate::currentDate();
        // Adding the journal's offset for that instant and reading the result as UTC gives the
        // local date: a fix at 23:30 UTC with an offset of 3600 s gives 00:30, the next day.
        return QDateTime::fromMSecsSinceEpoch(*fixMs + instrument.journal().localOffsetSeconds(*fixMs) * 1000LL,
                                              Qt::UTC)
            .date();
    };
    journalWindow_ = std::make_unique<JournalWindow>(
        instrument.journal(), instrument.dataDirectory(), lists.places().lines(), today);
    // One callback serves both the odometer's request and the menu item; with journalWindow_ as
    // context, both connections end when the journal window goes, first in the destructor.
    const auto showJournal = [this] { journalWindow_->showJournal(); };
    QObject::connect(odometer_.get(), &OdometerDialog::journalRequested, journalWindow_.get(),
                     showJournal);
    QObject::connect(&instrument.popupMenu().journalItem(), &QAction::triggered,
                     journalWindow_.get(), showJournal);

    // The palette the instrument shows at start is applied once here; later palettes arrive
    // through paletteChanged.
    showPalette(instrument.shownPalette());
    QObject::connect(&instrument, &InstrumentWindow::paletteChanged, &instrument,
                     [this](Palette palette) { showPalette(palette); });
}

void ProgramWindows::showPalette(Palette palette) {
    chart_->showPalette(palette);
    odometer_->showPalette(palette);
    aboutBox_->showPalette(palette);
    keyboard_->showPalette(palette);
    speedWarningDialog_->showPalette(palette);
}

ProgramWindows::~ProgramWindows() {
    instrument_->serialPort().setActive(false);
    // Reverse of the creation order, so each window goes before the windows and lists created
    // ahead of it that it was handed.
    journalWindow_.reset();
    speedWarningDialog_.reset();
    mediaDialog_.reset();
    placeDialog_.reset();
    keyboard_.reset();
    touchMenu_.reset();
    log_.reset();
    aboutBox_.reset();
    odometer_.reset();
    chart_.reset();
    instrument_.reset();
}

} // namespace rovan
