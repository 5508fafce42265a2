#pragma once

#include "cli/clock_time.h"
#include "files/data_directory.h"
#include "link/receiver_link.h"
#include "media/media_player.h"
#include "nmea/fix_hooks.h"
#include "nmea/nav_state.h"
#include "nmea/nmea_intake.h"
#include "settings/run_settings.h"
#include "settings/save_schedule.h"
#include "settings/settings_store.h"
#include "trip/day_night.h"
#include "trip/odometer_counters.h"
#include "trip/speed_warning.h"
#include "ui/beeper.h"
#include "ui/drive_journal.h"
#include "ui/face_status.h"
#include "ui/host_queries.h"
#include "ui/instrument_face.h"
#include "ui/instrument_tools.h"
#include "ui/keep_on_top.h"
#include "ui/places_and_playlist.h"
#include "ui/settings_writer.h"
#include "ui/waiting_label.h"
#include "ui/warning_beep.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

namespace rovan {

class AltitudeGauge;
class FacePaintBox;
class InstrumentMenu;
class SerialPort;

// Where the instrument window finds its settings and files, and what it receives from.
struct InstrumentWindowSetup {
    // Settings file (--config); empty: the user's ~/.config/Quendel/rovan.ini.
    QString configFile;
    // Folder of "orte.rvn" and "liste.txt" (--data-dir); empty: the user's data folder,
    // $XDG_DATA_HOME/Quendel/rovan (by default ~/.local/share/Quendel/rovan).
    QString dataDir;
    // Port, rate and recording of this run from the command line (run_settings.h).
    RunOverrides commandLine;
    MediaPlayerOptions media;
    // The serial back end; empty: POSIX terminal devices.
    std::unique_ptr<SerialBackend> serialBackend;
    // The speed warning's beep; empty: the system's event sound (SystemBeeper).
    std::unique_ptr<Beeper> beeper;
    // While the total changes, the settings are written this long after the first change
    // since the last write (save_schedule.h).
    int settingsSaveIntervalMs = static_cast<int>(SaveSchedule::kDefaultIntervalMs);
    // Over the speed limit the beep repeats this often.
    int warningBeepIntervalMs = SpeedWarning::kBeepIntervalMs;
};

// The instrument window: small, round, borderless, semi-transparent and on top of all other
// windows. It wires the models to their views: the receiver link into the decoder, whose
// per-fix hooks reach the face and the windows around it (instrument_tools.h); the rules to
// the popup menu (instrument_menu.h), the waiting label, the timers and the message boxes:
//   - port, rate and recording of the run: run_settings.h
//   - the settings writes while driving and at close: settings_writer.h, save_schedule.h
//   - the grey face and the waiting text: face_status.h
//   - the speed warning's beep: warning_beep.h, speed_warning.h
//   - keeping on top: keep_on_top.h
//   - error boxes or standard error: error_report.h
// Mouse presses on the face open the popup menu or the touch menu, or move the window.
class InstrumentWindow : public QWidget, private FixHooks {
    Q_OBJECT

public:
    static constexpr int kWindowSize = 190;
    static constexpr int kFaceLeft = 5;
    static constexpr int kFaceTop = 5;

    // Loads places, playlist and settings, names the receiver port and leaves it off, shapes
    // the window. Problems with the data folder or the list files are shown once in a
    // message box when the event loop runs.
    explicit InstrumentWindow(InstrumentWindowSetup setup, QWidget* parent = nullptr);
    // Port off, media player closed.
    ~InstrumentWindow() override;

    InstrumentWindow(const InstrumentWindow&) = delete;
    InstrumentWindow& operator=(const InstrumentWindow&) = delete;

    // --- Models ---
    // The values the face shows.
    NavState& nav() { return nav_; }
    const NavState& nav() const { return nav_; }
    // The odometer counters; the odometer dialog views them.
    OdometerCounters& counters() { return counters_; }
    // The trip statistics and the journal of drives ("fahrtenbuch.csv").
    DriveJournal& journal() { return journal_; }
    // "KmGes" as loaded; the odometer dialog copies it into its total when created.
    double storedTotalKm() const { return storedTotalKm_; }
    // The speed warning ("Tempo", "IsTempo"); the speed-warning dialog changes it, the face
    // shows it at its next redraw.
    int tempoLimit() const { return tempoLimit_; }
    void setTempoLimit(int kmh) { tempoLimit_ = kmh; }
    bool tempoOn() const { return tempoOn_; }
    void setTempoOn(bool on) { tempoOn_ = on; }
    int transparencyPercent() const { return transparencyPercent_; }
    // "Nachtmodus": 0 automatic, 1 day, 2 night ("Nacht").
    int nightMode() const { return nightMode_; }
    // The palette every window shows now: by the sun at the last fix ("Automatisch"), or
    // the driver's choice.
    Palette shownPalette() const { return palette_; }
    // "Spiegeln": 0 none, 1 left-right, 2 top-bottom ("Spiegel"); the face (and upside down
    // the altitude ring) is shown flipped, the dialogs never.
    int mirror() const { return mirror_; }
    // The speedometer match in percent ("Tacho"): the face's speed, needle and limit bar and
    // the speed warning use the GPS speed matched by it (speedometer_match.h) from the next
    // redraw on; the speed-warning dialog changes it.
    int speedoPercent() const { return speedoPercent_; }
    void setSpeedoPercent(int percent) { speedoPercent_ = percent; }
    const QString& dataDirectory() const { return dataDir_.path; }
    const SettingsStore& settingsStore() const { return store_; }
    // The port name in use.
    QString portName() const { return link_->portName(); }
    // Port, rate and recording of this run, and what a write stores of them.
    const RunSettings& runSettings() const { return runSettings_; }
    // True while the face shows values of a receiver that has lost its fix (grey).
    bool faceStale() const { return faceStatus_.stale(); }
    // Whether the speed warning beeps.
    const WarningBeep& warningBeep() const { return warningBeep_; }
    // True exactly while the log window is open.
    bool nmeaLogEnabled() const { return tools_.logging(); }

    // --- Components ---
    // The receiver link: serial port or gpsd, health, reconnect, recording.
    ReceiverLink& link() { return *link_; }
    SerialPort& serialPort() { return link_->serialPort(); }
    // "orte.rvn", "liste.txt", the player and the multimedia dialog's fields.
    PlacesAndPlaylist& lists() { return lists_; }
    const PlacesAndPlaylist& lists() const { return lists_; }
    // The windows around the instrument, handed over by program_windows.h.
    InstrumentTools& tools() { return tools_; }
    const InstrumentFace& face() const { return face_; }

    // --- Views ---
    AltitudeGauge& altitudeGauge() { return *altitudeGauge_; }
    WaitingLabel& waitingLabel() { return *waitingLabel_; }
    FacePaintBox& faceView() { return *faceView_; }
    InstrumentMenu& popupMenu() { return *popupMenu_; }

    // --- Handlers ---
    // The whole face from the navigation state, the ring, then on top again.
    void redrawInstrument();
    // The keep-on-top timer: on top again (bring_to_top.h), and the about box.
    void returnToTopWithAboutBox();
    // A press on the face: right button opens the popup menu, the second press of a double
    // click opens the touch menu, otherwise the left button drags the window.
    void facePressed(Qt::MouseButtons buttons, bool doubleClick);
    // Where the popup menu opens: near the lower right of the window, wherever the click was.
    QPoint popupMenuPosition() const;
    // A port from the "Comport" menu: port off, the new name, port on, check mark, waiting text.
    void choosePort(const QString& portName);
    // SIGTERM, SIGINT, SIGHUP: closes as "&Beenden" does, except that a failed settings
    // write is reported on standard error and ends the program too (exitCode() 1): nobody
    // may be there to answer an error box.
    void closeOnSignal();
    // The program's exit status once the window has closed.
    int exitCode() const { return exitCode_; }
    // The program ends without a close (Qt calls exit() when the connection to the display
    // server breaks): the settings are written as at close, a failure on standard error.
    void writeSettingsBeforeExit();

signals:
    // After each redraw of the face.
    void instrumentRedrawn();
    // The palette changed; the windows with colours of their own follow.
    void paletteChanged(Palette palette);
    // The window has closed (settings written); the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // FixHooks: what the decoder calls while it handles a block.
    bool logEnabled() const override { return tools_.logging(); }
    void logLine(std::string_view line) override { tools_.logLine(line); }
    void distanceCovered(double km) override;
    void chartSample(const NavState& nav) override { tools_.chartSample(nav); }
    void fixReported(const FixReport& report) override { link_->fixReported(report); }
    void rmcHandled(NavState& nav) override;
    void redraw(const NavState&, long, FixSentence) override { redrawInstrument(); }

    void setUpLink();
    void buildViews();
    void connectMenu();
    void applySettings(const Settings& settings);
    Settings settingsToStore() const;
    // A block from the receiver link: into the decoder.
    void decodeReceivedBlock();
    void linkHealthChanged();
    void chooseBaudRate(uint32_t rate);
    void chooseRecording(bool on);
    void chooseNightMode(int mode);
    // The palette the night mode and the sun ask for, on every window.
    void showChosenPalette();
    void chooseMirror(int mode);
    // The mirror at once: the face view and the altitude ring.
    void showMirror();
    void showVersion();
    // A journal write failed for a new reason: standard error, and the face's text.
    void journalFailed(const QString& message);
    // False when the settings could not be written; the window then stays open.
    bool writeSettingsAtClose();

    InstrumentWindowSetup setup_;
    SettingsStore store_;
    DataDirectory dataDir_;
    QStringList startupProblems_;

    NavState nav_;
    OdometerCounters counters_;
    NmeaIntake intake_;
    InstrumentFace face_;
    std::string decimalSeparator_;
    LocalClock localClock_; // the clock hands show local time
    PlacesAndPlaylist lists_;
    ReceiverLink* link_ = nullptr;
    InstrumentTools tools_{lists_};
    DriveJournal journal_{dataDir_.path, lists_.places().lines()};

    RunSettings runSettings_;
    FaceStatus faceStatus_;
    KeepOnTop keepOnTopRule_;
    WarningBeep warningBeep_;
    SettingsWriter settingsWriter_;

    // Settings fields.
    int tempoLimit_ = 100;
    bool tempoOn_ = false;
    int transparencyPercent_ = 0;
    double storedTotalKm_ = 0.0;
    int nightMode_ = 0;
    DayNight dayNight_{Palette::Day};
    Palette palette_ = Palette::Day;
    int mirror_ = 0;
    int speedoPercent_ = 0;

    AltitudeGauge* altitudeGauge_ = nullptr;
    WaitingLabel* waitingLabel_ = nullptr;
    FacePaintBox* faceView_ = nullptr;
    InstrumentMenu* popupMenu_ = nullptr;
    QTimer keepOnTopTimer_;
    bool noticeShown_ = false; // a journal failure covers the dial
    bool closingOnSignal_ = false;
    int exitCode_ = 0;
};

} // namespace rovan
