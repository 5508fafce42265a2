#include "ui/instrument_window.h"

#include "ui/dialogs/about_box.h"
#include "ui/altitude_gauge.h"
#include "ui/box_text.h"
#include "ui/face_paint_box.h"
#include "ui/label_fit.h"
#include "ui/dialogs/odometer_dialog.h"
#include "settings/screen_placement.h"
#include "link/serial_devices.h"
#include "ui/dialogs/touch_menu.h"
#include "ui/dialogs/version_message_box.h"
#include "ui/window_transparency.h"
#include "ui/host_queries.h"
#include "ui/dialogs/speed_warning_dialog.h"
#include "ui/dialogs/tachograph_window.h"
#include "serial/baud_rates.h"
#include "link/gpsd_address.h"
#include "ui/dialogs/nmea_log_window.h"
#include "ui/dialogs/media_dialog.h"
#include "media/media_drive.h"
#include "serial/serial_port.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRegion>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdio>

namespace rovan {

namespace {

const QString kInitialPort = QStringLiteral("COM5");
const QString kGpsdItem = QStringLiteral("gpsd");

constexpr int kBuiltInPorts = 8; // "Com1" ... "Com8"
// The popup menu opens this far from the window's right and bottom edges.
constexpr int kPopupInset = 40;
// The gauge is larger than the window; its lower and right edges are cut off.
constexpr QRect kGaugeGeometry(0, 0, 201, 193);
constexpr QRect kLabelGeometry(8, 8, 177, 177);
constexpr int kLabelFontPixels = 19;

const QString kPlacesFile = QStringLiteral("orte.rvn");
const QString kPlaylistFile = QStringLiteral("liste.txt");

SettingsStore makeStore(const QString& configFile) {
    return configFile.isEmpty() ? SettingsStore() : SettingsStore(configFile);
}

// Port names are shown as menu captions, where "&" would mark a shortcut.
QString menuCaption(const QString& portName) {
    QString caption = portName;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Shows a window that is shown without being modal, or brings it to the front again.
void bringUp(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

void ErrorRun::attempt() {
    if (attemptOpen_)
        succeeded();
    attemptOpen_ = true;
}

bool ErrorRun::failed(const QString& message) {
    attemptOpen_ = false;
    if (message == shown_)
        return false;
    shown_ = message;
    return true;
}

InstrumentWindow::InstrumentWindow(MainWindowSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      setup_(std::move(setup)), store_(makeStore(setup_.configFile)),
      dataDir_(resolveDataDirectory(setup_.dataDir, fallbackDataDirectory())),
      intake_(nav_, *this), decimalSeparator_(systemDecimalSeparator()),
      mmOrte_(QDir(dataDir_.path).filePath(kPlacesFile)),
      mmPlay_(QDir(dataDir_.path).filePath(kPlaylistFile)), MediaPlayer1_(setup_.media),
      playlist_(mmPlay_, MediaPlayer1_),
      beeper_(setup_.beeper ? std::move(setup_.beeper) : std::make_unique<SystemBeeper>()) {
    setWindowTitle(QStringLiteral("ROVAN"));
    setUpLink();
    buildControls();
    buildPopupMenu();
    FormCreate();
}

InstrumentWindow::~InstrumentWindow() {
    FormDestroy();
    // The link goes with the window, before the decoder and the face it feeds.
    delete link_;
    link_ = nullptr;
}

void InstrumentWindow::setUpLink() {
    link_ = new ReceiverLink(std::move(setup_.serialBackend), this);
    link_->setPortName(kInitialPort);
    connect(link_, &ReceiverLink::blockReady, this, [this] { SerialPort1RxClusterEvent(link_); });
    connect(link_, &ReceiverLink::healthChanged, this, &InstrumentWindow::linkHealthChanged);
    connect(link_, &ReceiverLink::recordingFailed, this,
            [this](const QString& message) { showError(message); });
}

void InstrumentWindow::buildControls() {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    // Back to front: ring, waiting label, face.
    Gauge1_ = new AltitudeGauge(this);
    Gauge1_->setObjectName(QStringLiteral("Gauge1"));
    Gauge1_->setGeometry(kGaugeGeometry);

    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setGeometry(kLabelGeometry);
    Label1_->setAlignment(Qt::AlignCenter);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPixelSize(kLabelFontPixels);
    labelFont.setBold(true);
    Label1_->setFont(labelFont);
    Label1_->setAttribute(Qt::WA_TransparentForMouseEvents);

    PaintBox1_ = new FacePaintBox(this);
    PaintBox1_->setObjectName(QStringLiteral("PaintBox1"));
    connect(PaintBox1_, &FacePaintBox::pressed, this, &InstrumentWindow::PaintBox1MouseDown);

    Timer1_.setObjectName(QStringLiteral("Timer1"));
    Timer1_.setInterval(kFirstTopmostMs);
    connect(&Timer1_, &QTimer::timeout, this, &InstrumentWindow::Timer1Timer);
    Timer3_.setObjectName(QStringLiteral("Timer3"));
    Timer3_.setInterval(kBeepMs);
    connect(&Timer3_, &QTimer::timeout, this, &InstrumentWindow::Timer3Timer);
    settingsSaveTimer_.setSingleShot(true);
    settingsSaveTimer_.setInterval(setup_.settingsSaveIntervalMs);
    connect(&settingsSaveTimer_, &QTimer::timeout, this, &InstrumentWindow::writeSettingsInBackground);
    settingsWriter_.setMaxThreadCount(1);
}

void InstrumentWindow::buildPopupMenu() {
    PopupMenu2_ = new QMenu(this);
    PopupMenu2_->setObjectName(QStringLiteral("PopupMenu2"));

    Info1_ = PopupMenu2_->addAction(QStringLiteral("&Info"), this, &InstrumentWindow::Info1Click);
    Info1_->setObjectName(QStringLiteral("Info1"));
    // Drehen1Click and Hhenring1Click: choosing a check item toggles its check mark; the
    // face reads the marks at its next redraw.
    Drehen1_ = PopupMenu2_->addAction(QStringLiteral("&Kompass"));
    Drehen1_->setObjectName(QStringLiteral("Drehen1"));
    Drehen1_->setCheckable(true);
    Hhenring1_ = PopupMenu2_->addAction(QStringLiteral("&Höhenring"));
    Hhenring1_->setObjectName(QStringLiteral("Hhenring1"));
    Hhenring1_->setCheckable(true);
    Hhenring1_->setChecked(true);
    Protokoll1_ =
        PopupMenu2_->addAction(QStringLiteral("Protokoll"), this, &InstrumentWindow::Protokoll1Click);
    Protokoll1_->setObjectName(QStringLiteral("Protokoll1"));
    Aufzeichnen1_ =
        PopupMenu2_->addAction(QStringLiteral("Aufzeichnen"), this, &InstrumentWindow::Aufzeichnen1Click);
    Aufzeichnen1_->setObjectName(QStringLiteral("Aufzeichnen1"));
    Aufzeichnen1_->setCheckable(true);

    buildPortMenu();

    Beenden1_ = PopupMenu2_->addAction(QStringLiteral("&Beenden"), this, &InstrumentWindow::Beenden1Click);
    Beenden1_->setObjectName(QStringLiteral("Beenden1"));
}

void InstrumentWindow::buildPortMenu() {
    Comport_ = PopupMenu2_->addMenu(QStringLiteral("Comport"));
    Comport_->setObjectName(QStringLiteral("Comport1"));
    portGroup_ = new QActionGroup(this);
    portGroup_->setExclusive(true);
    for (int n = 1; n <= kBuiltInPorts; ++n) {
        const QString name = QStringLiteral("Com%1").arg(n);
        QAction* item = Comport_->addAction(name);
        // Com11 ... Com81, as the design names them.
        item->setObjectName(name + QLatin1Char('1'));
        item->setData(name);
        item->setCheckable(true);
        portGroup_->addAction(item);
        connect(item, &QAction::triggered, this, [this, name] { ComClick(name); });
    }
    QAction* gpsd = Comport_->addAction(kGpsdItem);
    gpsd->setObjectName(QStringLiteral("Gpsd1"));
    gpsd->setData(kGpsdItem);
    gpsd->setCheckable(true);
    portGroup_->addAction(gpsd);
    connect(gpsd, &QAction::triggered, this, [this] { ComClick(kGpsdItem); });

    Baudrate_ = Comport_->addMenu(QStringLiteral("Baudrate"));
    Baudrate_->setObjectName(QStringLiteral("Baudrate1"));
    Baudrate_->menuAction()->setObjectName(QStringLiteral("BaudrateItem1"));
    baudGroup_ = new QActionGroup(this);
    baudGroup_->setExclusive(true);
    for (const long rate : kBaudRates) {
        QAction* item = Baudrate_->addAction(QString::number(rate));
        item->setObjectName(QStringLiteral("Baud%1").arg(rate));
        item->setData(static_cast<qlonglong>(rate));
        item->setCheckable(true);
        baudGroup_->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, rate] { BaudClick(static_cast<uint32_t>(rate)); });
    }
    connect(Comport_, &QMenu::aboutToShow, this, &InstrumentWindow::refreshPortMenu);
}

void InstrumentWindow::FormCreate() {
    // 1. Fields of the speed warning and the multimedia dialog.
    tempoLimit_ = 100;
    tempoOn_ = false;
    mmDialogShown_ = false;

    // 2., 3. Places and playlist; loading does not write the files back.
    loadLists();

    // 4. The port stays off until start-up is complete; no partial line is kept.
    link_->setActive(false);
    intake_.clear();

    // 5. Size and shape: the ellipse inscribed in (1, 1)-(190, 190).
    setFixedSize(kWindowSize, kWindowSize);
    PaintBox1_->setGeometry(kFaceLeft, kFaceTop, InstrumentFace::kSize, InstrumentFace::kSize);
    // The shape belongs to the native window: the display cuts it out, and the widgets paint
    // rectangles. (A widget mask would clip every repaint of the face to the ellipse's few
    // hundred scanline pieces, in the program and in the message to the display.)
    winId();
    windowHandle()->setMask(
        QRegion(QRect(QPoint(1, 1), QPoint(kWindowSize - 1, kWindowSize - 1)), QRegion::Ellipse));

    // 6., 7. Both settings blocks, each all or nothing, and the total on its own.
    QString settingsProblem;
    applySettings(store_.load(&settingsProblem));
    if (!settingsProblem.isEmpty()) {
        std::fprintf(stderr, "rovan: %s\n", settingsProblem.toLocal8Bit().constData());
        startupProblems_.append(settingsProblem);
    }

    // 8. The volume of the last media file.
    mediaDrive_ = mediaDriveOf(playlist_.lastMediaFile());

    // 9., 10. Check mark of the port in use and the waiting text.
    checkPortItem();
    showLabelText(waitingText(portName()));
    applyRecording();

    // 11. One constant opacity for the whole window.
    SetWindowTransparency(*this, transparencyPercent_);

    // 12. The face geometry follows from the paint box (InstrumentFace, 180 x 180).

    // 13. Resume the playlist where it stopped at the last close; a file that cannot be
    // played, or a list that cannot be rewritten, is shown in a message box.
    // Each failed track is said once on standard error (it is not tried again until
    // playback is started anew); the box shows once per run of the same failure.
    connect(&playlist_, &PlaylistController::playbackFailed, this,
            [this](const QString& fileName, const QString& errorText) {
                sayFailure(playbackErrors_,
                           QStringLiteral("Die Datei %1 kann nicht abgespielt werden:\n%2")
                               .arg(QDir::toNativeSeparators(fileName), errorText));
            });
    connect(&playlist_, &PlaylistController::nothingPlayable, this, [this] {
        sayFailure(playbackErrors_,
                   QStringLiteral("Keine Datei der Wiedergabeliste kann abgespielt werden."));
    });
    connect(&MediaPlayer1_, &MediaPlayer::opened, this, [this] { playbackErrors_.succeeded(); });
    connect(&playlist_, &PlaylistController::listWriteFailed, this,
            [this](const QString& message) { showFailure(playlistErrors_, message); });

    if (!mmPlay_.isEmpty())
        playlist_.PlayList(playlist_.resumePosition());

    Timer1_.start();

    if (!startupProblems_.isEmpty()) {
        QTimer::singleShot(0, this,
                           [this] { showError(startupProblems_.join(QStringLiteral("\n\n"))); });
    }
}

void InstrumentWindow::loadLists() {
    if (!dataDir_.error.isEmpty())
        startupProblems_.append(dataDir_.error);
    for (LineList* list : {&mmOrte_, &mmPlay_}) {
        const IoResult loaded = list->load();
        // An unusable folder is reported once; its files need no message of their own.
        if (!loaded.ok && dataDir_.error.isEmpty())
            startupProblems_.append(loaded.message);
    }
    mmOrte_.setChangeHandler([this] { mmOrteChange(); });
    mmPlay_.setChangeHandler([this] { mmPlayChange(); });
}

void InstrumentWindow::applySettings(const Settings& settings) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRect> areas;
    for (const QScreen* s : screens)
        areas.append(s->availableGeometry());
    const QRect primary = QGuiApplication::primaryScreen() != nullptr
                              ? QGuiApplication::primaryScreen()->availableGeometry()
                              : QRect(0, 0, kWindowSize, kWindowSize);
    move(placeOnScreen(QPoint(settings.left, settings.top), size(), areas, primary));

    transparencyPercent_ = settings.transparencyPercent;
    storedPortName_ = settings.comPort.left(kMaxPortNameLength);
    link_->setPortName(setup_.portOverride.isEmpty() ? storedPortName_ : setup_.portOverride);
    storedBaudRate_ = static_cast<uint32_t>(settings.baudRate);
    link_->setBaudRate(setup_.baudOverride != 0 ? setup_.baudOverride : storedBaudRate_);
    for (QAction* item : baudGroup_->actions())
        item->setChecked(item->data().toLongLong() == link_->baudRate());
    storedRecording_ = settings.recording;
    Aufzeichnen1_->setChecked(storedRecording_ || setup_.recordOverride);
    Hhenring1_->setChecked(settings.altitudeRing);
    Drehen1_->setChecked(settings.rotatingCompass);
    // The ring shows from the start as its check mark says; redraws keep it so.
    Gauge1_->setVisible(settings.altitudeRing);
    storedTotalKm_ = settings.storedTotalKm;
    scheduledTotalKm_ = settings.storedTotalKm;
    playlist_.setLastMediaFile(settings.lastMediaFile);
    playlist_.setLoopPlaylist(settings.loopPlaylist);
    playlist_.setResumePosition(settings.resumePosition);
    tempoLimit_ = settings.tempoLimit;
    tempoOn_ = settings.tempoOn;
}

Settings InstrumentWindow::settingsToStore() const {
    Settings s;
    s.left = x();
    s.top = y();
    s.transparencyPercent = transparencyPercent_;
    s.altitudeRing = Hhenring1_->isChecked();
    s.rotatingCompass = Drehen1_->isChecked();
    s.comPort = portNameToStore();
    s.storedTotalKm = counters_.totalKm;
    // As the close stores it: the drive when no file has played yet.
    s.lastMediaFile = playlist_.lastMediaFile().isEmpty() ? mediaDrive_ : playlist_.lastMediaFile();
    s.loopPlaylist = playlist_.loopPlaylist();
    s.resumePosition = playlist_.resumePosition();
    s.tempoLimit = tempoLimit_;
    s.tempoOn = tempoOn_;
    s.baudRate = static_cast<int>(baudChosenInMenu_ ? link_->baudRate() : storedBaudRate_);
    s.recording = recordingChosenInMenu_ ? Aufzeichnen1_->isChecked() : storedRecording_;
    return s;
}

QString InstrumentWindow::waitingText(const QString& portName) {
    return QStringLiteral("Warte auf Daten\nvon %1!").arg(portName);
}

void InstrumentWindow::showLabelText(const QString& text) {
    // A long device name or reason is broken into lines, and made smaller where needed, so
    // the round label shows all of it.
    QFont font = Label1_->font();
    font.setPixelSize(kLabelFontPixels);
    const FittedLabel fitted =
        fitIntoCircle(text, font, std::min(kLabelGeometry.width(), kLabelGeometry.height()));
    font.setPixelSize(fitted.pixelSize);
    Label1_->setFont(font);
    Label1_->setText(fitted.text);
}

QString InstrumentWindow::portName() const {
    return link_->portName();
}

QString InstrumentWindow::portNameToStore() const {
    if (setup_.portOverride.isEmpty() || portChosenInMenu_)
        return portName();
    return storedPortName_;
}

void InstrumentWindow::attachChart(TachographWindow& chart) {
    chart_ = &chart;
    chart.setAltitudeRing(&face_.altitudeRing());
}

void InstrumentWindow::attachOdometer(OdometerDialog& odometer) {
    odometer_ = &odometer;
}

void InstrumentWindow::attachInfoBox(AboutBox& infoBox) {
    infoBox_ = &infoBox;
    connect(&infoBox, &AboutBox::beendenEnabledChanged, Beenden1_, &QAction::setEnabled);
}

void InstrumentWindow::attachLog(NmeaLogWindow& log) {
    log_ = &log;
}

void InstrumentWindow::attachTouchMenu(TouchMenu& menu) {
    menu_ = &menu;
    connect(&menu, &TouchMenu::placesWriteFailed, this,
            [this](const QString& message) { showFailure(placesErrors_, message); });
}

void InstrumentWindow::attachPositionDialog(PlaceDialog& dialog) {
    positionDialog_ = &dialog;
    placeWatch_.emplace(mmOrte_, dialog);
    connect(&dialog, &PlaceDialog::placesWriteFailed, this,
            [this](const QString& message) { showFailure(placesErrors_, message); });
}

void InstrumentWindow::attachMediaDialog(MediaDialog& dialog) {
    mediaDialog_ = &dialog;
    connect(&dialog, &MediaDialog::listWriteFailed, this,
            [this](const QString& message) { showFailure(playlistErrors_, message); });
}

void InstrumentWindow::attachTempo(SpeedWarningDialog& tempo) {
    tempo_ = &tempo;
    connect(&tempo, &SpeedWarningDialog::tempoChanged, this, [this](int limit, bool on) {
        tempoLimit_ = limit;
        tempoOn_ = on;
    });
}

bool InstrumentWindow::nmeaLogEnabled() const {
    return log_ != nullptr && log_->isLogging();
}

void InstrumentWindow::SerialPort1RxClusterEvent(QObject* /*Sender*/) {
    const std::string block = link_->takeBlock();
    if (!block.empty())
        intake_.feed(block);
}

void InstrumentWindow::logLine(std::string_view line) {
    if (log_ != nullptr)
        log_->appendLine(line);
}

void InstrumentWindow::distanceCovered(double km) {
    counters_.add(km);
    // Both figures, whether the dialog is visible or not; its reduced box follows the trip.
    if (odometer_ != nullptr)
        odometer_->showCounters();
    // A changed total is written within the interval (a power cut loses at most that much).
    if (counters_.totalKm != scheduledTotalKm_ && !settingsSaveTimer_.isActive())
        settingsSaveTimer_.start();
}

void InstrumentWindow::writeSettingsInBackground() {
    const Settings snapshot = settingsToStore();
    scheduledTotalKm_ = snapshot.storedTotalKm;
    // A write that fails again and again (a full disk) is said once per reason; a write
    // that works clears it. The writes run one at a time, so the run needs no lock.
    settingsWriter_.start([store = store_, snapshot, &errors = settingsWriteErrors_] {
        const IoResult written = store.save(snapshot);
        if (written.ok)
            errors.succeeded();
        else if (errors.failed(written.message))
            std::fprintf(stderr, "rovan: %s\n", written.message.toLocal8Bit().constData());
    });
}

void InstrumentWindow::chartSample(const NavState& nav) {
    if (chart_ != nullptr)
        chart_->AddLine(nav.altitudeM, nav.speedKmh, nav.courseDeg);
}

void InstrumentWindow::fixReported(const FixReport& report) {
    link_->fixReported(report);
}

void InstrumentWindow::rmcHandled(NavState& nav) {
    if (placeWatch_ && !(menu_ != nullptr && menu_->isVisible()))
        placeWatch_->rmcHandled(nav);
}

void InstrumentWindow::redraw(const NavState& /*nav*/, long /*lineNumber*/, FixSentence /*kind*/) {
    RedrawInstrument();
}

void InstrumentWindow::RedrawInstrument() {
    FaceInputs inputs;
    inputs.tripKm = counters_.tripKm;
    inputs.totalKm = counters_.totalKm;
    inputs.compassRotating = Drehen1_->isChecked();
    inputs.altitudeRingVisible = Hhenring1_->isChecked();
    inputs.tempoLimit = tempoLimit_;
    inputs.tempoOn = tempoOn_;
    inputs.decimalSeparator = decimalSeparator_;
    inputs.daylightSaving = daylightSaving_.now();
    faceStale_ = link_->health().state() != LinkState::Fix;
    inputs.stale = faceStale_;
    face_.RedrawInstrument(nav_, inputs);
    // Over the limit: a beep at once and then every two seconds; at or below it, or with
    // the warning off, silence.
    switchWarningBeep(Timer3_, *beeper_, face_.warningBeepWanted());

    KeepOnTop();

    // The new face on screen, together with the ring around it. The raise above goes to the
    // display in the same message as the repaint.
    const AltitudeRing& ring = face_.altitudeRing();
    Gauge1_->setPercent(ring.percent());
    Gauge1_->setVisible(ring.visible());
    // Until the receiver's first fix the waiting text says what the link is doing.
    if (!link_->health().hadFix()) {
        emit instrumentRedrawn();
        return;
    }
    // The dial now covers the waiting text for good (the face is always repainted from its
    // image); a hidden label costs nothing at each repaint.
    Label1_->hide();
    PaintBox1_->showImage(&face_.image());
    emit instrumentRedrawn();
}

void InstrumentWindow::KeepOnTop() {
    if (!isVisible())
        return;
    // Raising a window does not activate it; the stays-on-top flag keeps it in the top band.
    raise();
    // Owned windows stay above their owner on other platforms; here the program's windows
    // that belong above the instrument are raised again after it.
    // The native windows: a short list, where the widget list would be walked in full.
    const QWindow* own = windowHandle();
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        if (window != own && window->isVisible() &&
            window->flags().testFlag(Qt::WindowStaysOnTopHint))
            window->raise();
    }
    for (QWidget* window : {QApplication::activeModalWidget(), QApplication::activePopupWidget()}) {
        if (window != nullptr && window != this)
            window->raise();
    }
}

void InstrumentWindow::PaintBox1MouseDown(Qt::MouseButtons buttons, bool doubleClick) {
    if (buttons & Qt::RightButton)
        PopupMenu2_->exec(popupMenuPosition());
    if (doubleClick) {
        openTouchMenu();
    } else if (buttons & Qt::LeftButton) {
        // Dragging anywhere on the face moves the borderless window, as a title bar would.
        if (QWindow* handle = windowHandle())
            handle->startSystemMove();
    }
}

QPoint InstrumentWindow::popupMenuPosition() const {
    return {x() + width() - kPopupInset, y() + height() - kPopupInset};
}

void InstrumentWindow::openTouchMenu() {
    if (menu_ == nullptr)
        return;
    const MenuInputs inputs = menuInputs(nav_, decimalSeparator_);
    // The current-position dialog steps aside while the menu is open, and the place lookup
    // waits (rmcHandled), so that a place saved while standing on it does not come up over
    // the menu. Afterwards it is back as it was; the next fix updates it.
    const bool placeShown = positionDialog_ != nullptr && positionDialog_->isVisible();
    if (placeShown)
        positionDialog_->hide();
    const int choice = menu_->open(inputs.key, inputs.courseText);
    if (placeShown)
        positionDialog_->show();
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
        setMmDialogShown(true);
        if (mediaDialog_ != nullptr)
            mediaDialog_->showFromMenu();
        break;
    case TouchMenu::kTempo:
        if (tempo_ != nullptr) {
            tempo_->setTempo(tempoLimit_, tempoOn_);
            bringUp(*tempo_);
        }
        break;
    default: // "Zurück", or a place saved: nothing more
        break;
    }
}

void InstrumentWindow::Timer1Timer() {
    KeepOnTop();
    if (infoBox_ != nullptr)
        infoBox_->showBox();
    Timer1_.setInterval(kTopmostMs);
}

void InstrumentWindow::Timer3Timer() {
    beeper_->beep();
}

void InstrumentWindow::Info1Click() {
    showVersionMessage(this);
}

void InstrumentWindow::Protokoll1Click() {
    // Logging is on exactly while the window is open; it runs modally.
    if (log_ != nullptr)
        log_->openLog();
}

void InstrumentWindow::ComClick(const QString& portName) {
    link_->setActive(false);
    link_->setPortName(portName);
    link_->setActive(true);
    portChosenInMenu_ = true;
    checkPortItem();
    if (!link_->health().hadFix())
        showLabelText(link_->labelText());
}

void InstrumentWindow::BaudClick(uint32_t rate) {
    link_->setBaudRate(rate);
    baudChosenInMenu_ = true;
}

void InstrumentWindow::Aufzeichnen1Click() {
    recordingChosenInMenu_ = true;
    applyRecording();
}

void InstrumentWindow::applyRecording() {
    link_->setRecording(Aufzeichnen1_->isChecked(), dataDir_.path);
}

void InstrumentWindow::linkHealthChanged() {
    if (!link_->health().hadFix()) {
        showLabelText(link_->labelText());
        return;
    }
    // The fix is gone: the frozen values turn grey now. A fix coming back is drawn in its
    // colours by the redraw of the block that brought it.
    if (link_->health().state() != LinkState::Fix && !faceStale_)
        RedrawInstrument();
}

void InstrumentWindow::Beenden1Click() {
    close();
}

void InstrumentWindow::writeSettingsBeforeExit() {
    settingsWriter_.waitForDone();
    const IoResult written = store_.save(settingsToStore());
    if (!written.ok)
        std::fprintf(stderr, "rovan: %s\n", written.message.toLocal8Bit().constData());
}

void InstrumentWindow::closeOnSignal() {
    closingOnSignal_ = true;
    if (!close())
        closingOnSignal_ = false;
}

void InstrumentWindow::refreshPortMenu() {
    const QList<QAction*> items = Comport_->actions();
    for (QAction* item : items) {
        if (item->objectName().isEmpty()) {
            Comport_->removeAction(item);
            delete item;
        }
    }
    const QStringList devices = presentSerialDevices();
    if (!devices.isEmpty())
        Comport_->addSeparator();
    for (const QString& device : devices) {
        QAction* item = Comport_->addAction(menuCaption(device));
        item->setData(device);
        item->setCheckable(true);
        portGroup_->addAction(item);
        connect(item, &QAction::triggered, this, [this, device] { ComClick(device); });
    }
    checkPortItem();
}

void InstrumentWindow::checkPortItem() {
    // The link keeps "COM5" as "Com5", so it checks "Com5". Every gpsd address checks "gpsd".
    const QString name = gpsdAddress(portName()) ? kGpsdItem : portName();
    QAction* match = nullptr;
    for (QAction* item : portGroup_->actions()) {
        if (match == nullptr && item->data().toString() == name)
            match = item;
    }
    if (match != nullptr) {
        match->setChecked(true);
    } else if (QAction* checked = portGroup_->checkedAction()) {
        portGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        checked->setChecked(false);
        portGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    }
}

void InstrumentWindow::mmOrteChange() {
    // The list has rewritten "orte.rvn" itself; a failure is reported right after this.
    placesErrors_.attempt();
}

void InstrumentWindow::mmPlayChange() {
    // The list has rewritten "liste.txt" itself; a failure is reported right after this.
    playlistErrors_.attempt();
    if (mmDialogShown_ && mediaDialog_ != nullptr)
        mediaDialog_->copyPlaylist();
}

void InstrumentWindow::closeEvent(QCloseEvent* event) {
    if (!FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

bool InstrumentWindow::FormClose() {
    const bool wasActive = link_->active();
    link_->setActive(false);
    if (playlist_.lastMediaFile().isEmpty())
        playlist_.setLastMediaFile(mediaDrive_);
    // A write of the drive still running finishes first, so the close's write comes last.
    settingsSaveTimer_.stop();
    settingsWriter_.waitForDone();
    const IoResult written = store_.save(settingsToStore());
    if (written.ok)
        return true;
    if (closingOnSignal_) {
        std::fprintf(stderr, "rovan: %s\n", written.message.toLocal8Bit().constData());
        exitCode_ = 1;
        return true;
    }
    showError(written.message);
    // The window stays open; it keeps receiving, so it keeps showing the drive.
    link_->setActive(wasActive);
    return false;
}

void InstrumentWindow::FormDestroy() {
    link_->setActive(false);
    MediaPlayer1_.close();
}

void InstrumentWindow::showFailure(ErrorRun& run, const QString& text) {
    if (run.failed(text))
        showError(text);
}

void InstrumentWindow::sayFailure(ErrorRun& run, const QString& text) {
    if (run.failed(text))
        showError(text);
    else
        logError(text);
}

void InstrumentWindow::logError(const QString& text) {
    std::fputs(logText(text).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

QMessageBox* InstrumentWindow::showError(const QString& text) {
    // Whole on standard error, where a box that nobody reads (or one cut short) leaves it.
    logError(text);
    auto* box =
        new QMessageBox(QMessageBox::Critical, windowTitle(), boxText(text), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("ErrorBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    // Centred on the screen rather than over the small instrument in its corner, and
    // wholly on it.
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        QRect frame = box->frameGeometry();
        frame.moveCenter(area.center());
        box->move(keepInside(frame.topLeft(), frame.size(), area));
    }
    return box;
}

} // namespace rovan
