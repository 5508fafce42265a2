#pragma once

#include "ui/beeper.h"
#include "settings/settings_store.h"
#include "ui/host_queries.h"
#include "ui/instrument_face.h"
#include "link/receiver_link.h"
#include "nmea/fix_hooks.h"
#include "nmea/nav_state.h"
#include "nmea/nmea_intake.h"
#include "trip/odometer_counters.h"
#include "files/data_directory.h"
#include "files/line_list.h"
#include "media/media_player.h"
#include "media/playlist_controller.h"
#include "ui/dialogs/place_dialog.h"

#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMessageBox;

namespace rovan {

class AltitudeGauge;
class FacePaintBox;
class OdometerDialog;
class TouchMenu;
class MediaDialog;
class SpeedWarningDialog;
class TachographWindow;
class AboutBox;
class NmeaLogWindow;
class SerialPort;

// Where the main window finds its settings and files, and what it receives from.
struct MainWindowSetup {
    // Settings file (--config); empty: the user's ~/.config/Quendel/rovan.ini.
    QString configFile;
    // Folder of "orte.rvn" and "liste.txt" (--data-dir); empty: the user's data folder,
    // $XDG_DATA_HOME/Quendel/rovan (by default ~/.local/share/Quendel/rovan).
    QString dataDir;
    // A receiver to open instead of the stored port (--port, or the pseudo-terminal of
    // --replay and --demo). The stored port name is then written back unchanged, unless
    // another port is chosen in the "Comport" menu.
    QString portOverride;
    MediaPlayerOptions media;
    // The serial back end; empty: POSIX terminal devices.
    std::unique_ptr<SerialBackend> serialBackend;
    // The receiver's rate for this run (--baud); 0: the stored "Baud". The stored value is
    // then written back unchanged, unless another rate is chosen in the "Baudrate" menu.
    uint32_t baudOverride = 0;
    // Record this run (--record), whatever "Aufzeichnen" says; the stored value is written
    // back unchanged, unless the menu item is chosen.
    bool recordOverride = false;
    // The speed warning's beep; empty: the system's event sound (SystemBeeper).
    std::unique_ptr<Beeper> beeper;
    // While the total changes, the settings are written this long after the first change
    // since the last write (so at most this often, and never more than this behind).
    int settingsSaveIntervalMs = 60000;
};

// Error boxes of one source that may fail over and over (a list file that cannot be
// written, a track that cannot be played): a message is shown once per run of failures.
// A success of the source, or another message, ends the run.
class ErrorRun {
public:
    // An attempt of the source begins; the previous one worked if it reported no failure.
    void attempt();
    // The source worked.
    void succeeded() { shown_.clear(); }
    // A failure: true when `message` is to be shown, false when it is the one just shown.
    bool failed(const QString& message);

private:
    QString shown_;
    bool attemptOpen_ = false;
};

// The instrument window: small, round, borderless, semi-transparent and on top of all other
// windows. It coordinates: it loads and stores the settings, owns the serial port, the
// decoder, the face, the places list, the playlist and the media player, routes mouse input
// (drag, popup menu, touch menu), runs its timers, and hands every received block to the
// decoder, whose per-fix hooks it turns into calls on the other windows.
//
// Controls carry their design names as object names ("Gauge1", "Label1", "PaintBox1",
// "PopupMenu2", "Drehen1", "Hhenring1", "Com11" ... "Com81", "Beenden1", "Timer1" ...).
class InstrumentWindow : public QWidget, private FixHooks {
    Q_OBJECT

public:
    static constexpr int kWindowSize = 190;
    static constexpr int kFaceLeft = 5;
    static constexpr int kFaceTop = 5;
    // Timer1: keep on top and about box, first after two minutes, then every ten.
    static constexpr int kFirstTopmostMs = 120000;
    static constexpr int kTopmostMs = 600000;
    static constexpr int kBeepMs = 2000;

    // FormCreate: loads places, playlist and settings, names the serial port and leaves it
    // closed, shapes the window. Problems with the data folder or the list files are shown
    // once in a message box when the event loop runs.
    explicit InstrumentWindow(MainWindowSetup setup, QWidget* parent = nullptr);
    // FormDestroy: port off, media player closed.
    ~InstrumentWindow() override;

    InstrumentWindow(const InstrumentWindow&) = delete;
    InstrumentWindow& operator=(const InstrumentWindow&) = delete;

    // The windows the per-fix steps reach, handed over as start-up creates them. Until
    // then their steps are skipped (no data flows before the port is switched on).
    void attachChart(TachographWindow& chart);
    void attachOdometer(OdometerDialog& odometer);
    // Timer1 shows the about box; while it is on screen "&Beenden" is disabled.
    void attachInfoBox(AboutBox& infoBox);
    // "Protokoll" opens the log window; while it is open the decoder logs into it.
    void attachLog(NmeaLogWindow& log);
    // A double click on the face opens the touch menu and acts on the button that closed it.
    void attachTouchMenu(TouchMenu& menu);
    // Every RMC fix looks its position key up in the places list and drives this dialog,
    // except while the touch menu is open: the dialog then steps aside (both are centred on
    // the screen, and the modal menu would leave it unusable on top of the menu's buttons).
    void attachPositionDialog(PlaceDialog& dialog);
    // The touch menu's "Multimedia"; its Memo1 follows the playlist once it has been shown.
    void attachMediaDialog(MediaDialog& dialog);
    // The touch menu's "Tempomat"; its changes reach the face at the next redraw.
    void attachTempo(SpeedWarningDialog& tempo);

    // The waiting text of Label1 for `portName`: two lines on the face.
    static QString waitingText(const QString& portName);
    // True while the face shows values of a receiver that has lost its fix (grey).
    bool faceStale() const { return faceStale_; }
    // The values the face shows.
    const NavState& navState() const { return nav_; }

    // --- State read and written by the other windows ---
    NavState& nav() { return nav_; }
    const NavState& nav() const { return nav_; }
    // The odometer counters; the odometer dialog views them.
    OdometerCounters& counters() { return counters_; }
    // "KmGes" as loaded; the odometer dialog copies it into its total when created.
    double storedTotalKm() const { return storedTotalKm_; }
    int tempoLimit() const { return tempoLimit_; }
    void setTempoLimit(int kmh) { tempoLimit_ = kmh; }
    bool tempoOn() const { return tempoOn_; }
    void setTempoOn(bool on) { tempoOn_ = on; }
    bool mmDialogShown() const { return mmDialogShown_; }
    void setMmDialogShown(bool shown) { mmDialogShown_ = shown; }
    // True exactly while the log window is open.
    bool nmeaLogEnabled() const;
    int transparencyPercent() const { return transparencyPercent_; }
    const QString& mediaDrive() const { return mediaDrive_; }
    void setMediaDrive(const QString& drive) { mediaDrive_ = drive; }
    // The port name in use, and the one the close writes as "Com".
    QString portName() const;
    QString portNameToStore() const;
    const QString& dataDirectory() const { return dataDir_.path; }
    const SettingsStore& settingsStore() const { return store_; }

    // --- Components and controls ---
    // The receiver link: serial port or gpsd, health, reconnect, recording.
    ReceiverLink& link() { return *link_; }
    SerialPort& SerialPort1() { return link_->serialPort(); }
    LineList& mmOrte() { return mmOrte_; }
    LineList& mmPlay() { return mmPlay_; }
    MediaPlayer& MediaPlayer1() { return MediaPlayer1_; }
    PlaylistController& playlist() { return playlist_; }
    const InstrumentFace& face() const { return face_; }
    AltitudeGauge& Gauge1() { return *Gauge1_; }
    QLabel& Label1() { return *Label1_; }
    FacePaintBox& PaintBox1() { return *PaintBox1_; }
    QMenu& PopupMenu2() { return *PopupMenu2_; }
    QMenu& Comport() { return *Comport_; }
    QMenu& Baudrate() { return *Baudrate_; }
    QAction& Aufzeichnen1() { return *Aufzeichnen1_; }
    QAction& Info1() { return *Info1_; }
    QAction& Drehen1() { return *Drehen1_; }
    QAction& Hhenring1() { return *Hhenring1_; }
    QAction& Protokoll1() { return *Protokoll1_; }
    // Disabled by the about box while it is on screen.
    QAction& Beenden1() { return *Beenden1_; }
    QTimer& Timer1() { return Timer1_; }
    // The speed warning's beep timer; the speed-warning step of the redraw switches it.
    QTimer& Timer3() { return Timer3_; }

    // --- Handlers ---
    // A block from the receiver link: into the decoder.
    void SerialPort1RxClusterEvent(QObject* Sender);
    // The whole face from the navigation state, the ring, then on top again.
    void RedrawInstrument();
    // To the top of the topmost windows without moving or activating it. The program's
    // windows that belong above it come up again after it: those that stay on top
    // themselves (current-position dialog, about box, error boxes), then a modal window or
    // an open popup menu.
    void KeepOnTop();
    // A press on the face: right button opens the popup menu, the second press of a double
    // click opens the touch menu, otherwise the left button drags the window.
    void PaintBox1MouseDown(Qt::MouseButtons buttons, bool doubleClick);
    // Where the popup menu opens: near the lower right of the window, wherever the click was.
    QPoint popupMenuPosition() const;
    void Timer1Timer();
    // One beep of the speed warning.
    void Timer3Timer();
    void Info1Click();
    void Protokoll1Click();
    // Com11Click ... Com81Click and the items of the serial devices present: port off, the
    // item's port name, port on, check mark, waiting text.
    void ComClick(const QString& portName);
    // An item of the "Baudrate" menu: the receiver's rate, at once.
    void BaudClick(uint32_t rate);
    // "Aufzeichnen": recording on or off as its check mark says.
    void Aufzeichnen1Click();
    // The link's health changed: the waiting text before the first fix, the grey face after.
    void linkHealthChanged();
    void Beenden1Click();
    // SIGTERM, SIGINT, SIGHUP: closes as "&Beenden" does, except that a failed settings
    // write is reported on standard error and ends the program too (exitCode() 1): nobody
    // may be there to answer an error box.
    void closeOnSignal();
    // The program's exit status once the window has closed.
    int exitCode() const { return exitCode_; }
    // The program ends without a close (Qt calls exit() when the connection to the display
    // server breaks): the settings are written as at close, a failure on standard error.
    void writeSettingsBeforeExit();
    // Rebuilds the device items of the "Comport" menu (before it opens).
    void refreshPortMenu();

signals:
    // After each redraw of the face.
    void instrumentRedrawn();
    // The window has closed (settings written); the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Label1 shows `text` broken into lines that fit the round label.
    void showLabelText(const QString& text);
    // FixHooks: what the decoder calls while it handles a block.
    bool logEnabled() const override { return nmeaLogEnabled(); }
    void logLine(std::string_view line) override;
    void distanceCovered(double km) override;
    void chartSample(const NavState& nav) override;
    void fixReported(const FixReport& report) override;
    void rmcHandled(NavState& nav) override;
    void redraw(const NavState& nav, long lineNumber, FixSentence kind) override;

    void FormCreate();
    // False when the settings could not be written; the window then stays open.
    bool FormClose();
    void FormDestroy();
    void buildControls();
    void buildPopupMenu();
    void setUpLink();
    void buildPortMenu();
    void applyRecording();
    void loadLists();
    void applySettings(const Settings& settings);
    Settings settingsToStore() const;
    // The settings written on the writer thread, so that a slow disk never holds up a fix.
    void writeSettingsInBackground();
    void checkPortItem();
    // The second press of a double click: the touch menu, modal, with the position key and
    // course of this moment; then the window its button leads to.
    void openTouchMenu();
    void mmOrteChange();
    void mmPlayChange();
    // A message box that does not block: the instrument keeps running behind it. Its text
    // also goes to standard error, whole.
    QMessageBox* showError(const QString& text);
    // showError, unless `run` has just shown the same message.
    void showFailure(ErrorRun& run, const QString& text);
    // showFailure, but on standard error also when the box is not shown again.
    void sayFailure(ErrorRun& run, const QString& text);
    static void logError(const QString& text);

    MainWindowSetup setup_;
    SettingsStore store_;
    DataDirectory dataDir_;
    QStringList startupProblems_;

    NavState nav_;
    OdometerCounters counters_;
    NmeaIntake intake_;
    InstrumentFace face_;
    std::string decimalSeparator_;
    DaylightSavingWatch daylightSaving_; // the clock hands show local time

    LineList mmOrte_;
    LineList mmPlay_;
    MediaPlayer MediaPlayer1_;
    PlaylistController playlist_;
    ReceiverLink* link_ = nullptr;

    TachographWindow* chart_ = nullptr;
    OdometerDialog* odometer_ = nullptr;
    AboutBox* infoBox_ = nullptr;
    NmeaLogWindow* log_ = nullptr;
    TouchMenu* menu_ = nullptr;
    PlaceDialog* positionDialog_ = nullptr;
    std::optional<PlaceWatch> placeWatch_;
    MediaDialog* mediaDialog_ = nullptr;
    SpeedWarningDialog* tempo_ = nullptr;
    std::unique_ptr<Beeper> beeper_;

    // "orte.rvn", "liste.txt" and playback: one box per run of the same failure.
    ErrorRun placesErrors_;
    ErrorRun playlistErrors_;
    ErrorRun playbackErrors_;
    // The settings writes while driving (on settingsWriter_'s thread).
    ErrorRun settingsWriteErrors_;

    // Settings fields.
    int tempoLimit_ = 100;
    bool tempoOn_ = false;
    bool mmDialogShown_ = false;
    int transparencyPercent_ = 0;
    double storedTotalKm_ = 0.0;
    QString mediaDrive_;
    QString storedPortName_;
    bool portChosenInMenu_ = false;
    uint32_t storedBaudRate_ = kDefaultBaudRate;
    bool baudChosenInMenu_ = false;
    bool storedRecording_ = false;
    bool recordingChosenInMenu_ = false;
    bool faceStale_ = false;

    AltitudeGauge* Gauge1_ = nullptr;
    QLabel* Label1_ = nullptr;
    FacePaintBox* PaintBox1_ = nullptr;
    QMenu* PopupMenu2_ = nullptr;
    QMenu* Comport_ = nullptr;
    QActionGroup* portGroup_ = nullptr;
    QMenu* Baudrate_ = nullptr;
    QActionGroup* baudGroup_ = nullptr;
    QAction* Aufzeichnen1_ = nullptr;
    QAction* Info1_ = nullptr;
    QAction* Drehen1_ = nullptr;
    QAction* Hhenring1_ = nullptr;
    QAction* Protokoll1_ = nullptr;
    QAction* Beenden1_ = nullptr;
    QTimer Timer1_;
    QTimer Timer3_;

    // Writes of the settings while driving: started by the first change of the total after
    // a write, run one at a time on their own thread (the close waits for a running one).
    QTimer settingsSaveTimer_;
    double scheduledTotalKm_ = 0.0;
    QThreadPool settingsWriter_;
    bool closingOnSignal_ = false;
    int exitCode_ = 0;
};

} // namespace rovan
