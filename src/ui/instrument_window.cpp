#include "ui/instrument_window.h"

#include "link/port_name.h"
#include "link/serial_devices.h"
#include "serial/serial_port.h"
#include "settings/screen_placement.h"
#include "trip/speedometer_match.h"
#include "ui/altitude_gauge.h"
#include "ui/bring_to_top.h"
#include "ui/dialogs/touch_menu.h"
#include "ui/dialogs/version_message_box.h"
#include "ui/error_box.h"
#include "ui/face_mirror.h"
#include "ui/face_paint_box.h"
#include "ui/instrument_menu.h"
#include "ui/night_look.h"
#include "ui/window_transparency.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QMenu>
#include <QRegion>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <climits>

namespace rovan {

namespace {

const QString kInitialPort = QStringLiteral("COM5");
// The popup menu opens this far from the window's right and bottom edges.
constexpr int kPopupInset = 40;
// The gauge is larger than the window; its lower and right edges are cut off.
constexpr QRect kGaugeGeometry(0, 0, 201, 193);
// The same flipped top to bottom within the window: its upper edge is cut off.
constexpr QRect
    kGaugeGeometryUpsideDown(0, InstrumentWindow::kWindowSize - kGaugeGeometry.bottom() - 1,
                             kGaugeGeometry.width(), kGaugeGeometry.height());
// A journal failure covers the dial this long.
constexpr int kNoticeMs = 6000;

// The statistics' times as the settings keep them.
int wholeSeconds(std::int64_t ms) {
    return static_cast<int>(std::clamp<std::int64_t>((ms + 500) / 1000, 0, INT_MAX));
}

SettingsStore makeStore(const QString& configFile) {
    return configFile.isEmpty() ? SettingsStore() : SettingsStore(configFile);
}

} // namespace

InstrumentWindow::InstrumentWindow(InstrumentWindowSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      setup_(std::move(setup)), store_(makeStore(setup_.configFile)),
      dataDir_(resolveDataDirectory(setup_.dataDir, fallbackDataDirectory())), intake_(nav_, *this),
      decimalSeparator_(systemDecimalSeparator()), lists_(dataDir_.path, setup_.media, *this),
      warningBeep_(setup_.beeper ? std::move(setup_.beeper) : std::make_unique<SystemBeeper>(),
                   setup_.warningBeepIntervalMs),
      settingsWriter_(store_, setup_.settingsSaveIntervalMs, [this] { return settingsToStore(); }) {
    setWindowTitle(QStringLiteral("ROVAN"));
    setUpLink();
    buildViews();
    connectMenu();

    // The port stays off until start-up is complete; no partial line is kept.
    startupProblems_ = lists_.load(dataDir_);
    journal_.load();
    link_->setActive(false);
    intake_.clear();

    // Size and shape: the ellipse inscribed in (1, 1)-(190, 190). The shape belongs to the
    // native window: the display cuts it out, and the widgets paint rectangles. (A widget
    // mask would clip every repaint of the face to the ellipse's few hundred scanline
    // pieces, in the program and in the message to the display.)
    setFixedSize(kWindowSize, kWindowSize);
    faceView_->setGeometry(kFaceLeft, kFaceTop, InstrumentFace::kSize, InstrumentFace::kSize);
    winId();
    windowHandle()->setMask(
        QRegion(QRect(QPoint(1, 1), QPoint(kWindowSize - 1, kWindowSize - 1)), QRegion::Ellipse));

    // Both settings blocks, each all or nothing, and the total on its own.
    QString settingsProblem;
    applySettings(store_.load(&settingsProblem));
    if (!settingsProblem.isEmpty()) {
        logMessage(settingsProblem);
        startupProblems_.append(settingsProblem);
    }
    popupMenu_->checkPort(portName());
    waitingLabel_->showText(WaitingLabel::waitingText(portName()));
    link_->setRecording(runSettings_.recording(), dataDir_.path);
    SetWindowTransparency(*this, transparencyPercent_);
    lists_.resume();

    keepOnTopTimer_.start(keepOnTopRule_.intervalMs());
    if (!startupProblems_.isEmpty()) {
        QTimer::singleShot(0, this, [this] {
            showErrorBox(*this, startupProblems_.join(QStringLiteral("\n\n")));
        });
    }
}

InstrumentWindow::~InstrumentWindow() {
    link_->setActive(false);
    // The application's palette as it was before this window.
    showApplicationPalette(Palette::Day);
    lists_.mediaPlayer().close();
    // The link goes with the window, before the decoder and the face it feeds.
    delete link_;
    link_ = nullptr;
}

void InstrumentWindow::setUpLink() {
    link_ = new ReceiverLink(std::move(setup_.serialBackend), this);
    link_->setPortName(kInitialPort);
    connect(link_, &ReceiverLink::blockReady, this, &InstrumentWindow::decodeReceivedBlock);
    connect(link_, &ReceiverLink::healthChanged, this, &InstrumentWindow::linkHealthChanged);
    connect(link_, &ReceiverLink::recordingFailed, this,
            [this](const QString& message) { showErrorBox(*this, message); });
}

void InstrumentWindow::buildViews() {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    // Back to front: ring, waiting label, face.
    altitudeGauge_ = new AltitudeGauge(this);
    altitudeGauge_->setGeometry(kGaugeGeometry);
    waitingLabel_ = new WaitingLabel(this);
    faceView_ = new FacePaintBox(this);
    connect(faceView_, &FacePaintBox::pressed, this, &InstrumentWindow::facePressed);
    popupMenu_ = new InstrumentMenu(*this);

    connect(&keepOnTopTimer_, &QTimer::timeout, this, &InstrumentWindow::returnToTopWithAboutBox);
    connect(&journal_, &DriveJournal::statisticsChanged, this,
            [this] { tools_.statisticsChanged(); });
    connect(&journal_, &DriveJournal::writeFailed, this, &InstrumentWindow::journalFailed);
}

void InstrumentWindow::connectMenu() {
    InstrumentMenu& menu = *popupMenu_;
    connect(&menu.versionItem(), &QAction::triggered, this, &InstrumentWindow::showVersion);
    connect(&menu.logItem(), &QAction::triggered, this, [this] { tools_.openLog(); });
    connect(&menu.recordingItem(), &QAction::triggered, this, &InstrumentWindow::chooseRecording);
    connect(&menu.quitItem(), &QAction::triggered, this, &InstrumentWindow::close);
    connect(&menu, &InstrumentMenu::portChosen, this, &InstrumentWindow::choosePort);
    connect(&menu, &InstrumentMenu::baudRateChosen, this, &InstrumentWindow::chooseBaudRate);
    connect(&menu, &InstrumentMenu::nightModeChosen, this, &InstrumentWindow::chooseNightMode);
    connect(&menu, &InstrumentMenu::mirrorChosen, this, &InstrumentWindow::chooseMirror);
    connect(&menu, &InstrumentMenu::portMenuOpening, this,
            [this] { popupMenu_->showDevices(presentSerialDevices(), portName()); });
}

void InstrumentWindow::applySettings(const Settings& settings) {
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens())
        areas.append(s->availableGeometry());
    const QRect primary = QGuiApplication::primaryScreen() != nullptr
                              ? QGuiApplication::primaryScreen()->availableGeometry()
                              : QRect(0, 0, kWindowSize, kWindowSize);
    move(placeOnScreen(QPoint(settings.left, settings.top), size(), areas, primary));

    transparencyPercent_ = settings.transparencyPercent;
    runSettings_ = RunSettings(settings, setup_.commandLine, canonicalPortName);
    link_->setPortName(runSettings_.portName());
    link_->setBaudRate(runSettings_.baudRate());
    popupMenu_->checkBaudRate(link_->baudRate());
    popupMenu_->recordingItem().setChecked(runSettings_.recording());
    popupMenu_->altitudeRingItem().setChecked(settings.altitudeRing);
    popupMenu_->rotatingCompassItem().setChecked(settings.rotatingCompass);
    // The ring shows from the start as its check mark says; redraws keep it so.
    altitudeGauge_->setVisible(settings.altitudeRing);
    storedTotalKm_ = settings.storedTotalKm;
    settingsWriter_.loaded(settings.storedTotalKm);
    lists_.applySettings(settings);
    tempoLimit_ = settings.tempoLimit;
    tempoOn_ = settings.tempoOn;
    // Until the sun at a fix decides, the palette of the last run holds.
    nightMode_ = settings.nightMode;
    dayNight_ = DayNight(settings.nightPalette ? Palette::Night : Palette::Day);
    popupMenu_->checkNightMode(nightMode_);
    showChosenPalette();
    mirror_ = settings.mirror;
    popupMenu_->checkMirror(mirror_);
    showMirror();
    speedoPercent_ = settings.speedoPercent;
    journal_.statistics().restore({settings.movingSeconds * std::int64_t{1000},
                                   settings.stoppedSeconds * std::int64_t{1000}, settings.movingKm,
                                   settings.maxKmh});
}

Settings InstrumentWindow::settingsToStore() const {
    Settings s;
    s.left = x();
    s.top = y();
    s.transparencyPercent = transparencyPercent_;
    s.altitudeRing = popupMenu_->altitudeRingItem().isChecked();
    s.rotatingCompass = popupMenu_->rotatingCompassItem().isChecked();
    s.storedTotalKm = counters_.totalKm;
    lists_.storeInto(s);
    s.tempoLimit = tempoLimit_;
    s.tempoOn = tempoOn_;
    runSettings_.storeInto(s);
    s.nightMode = nightMode_;
    s.nightPalette = palette_ == Palette::Night;
    s.mirror = mirror_;
    s.speedoPercent = speedoPercent_;
    const TripTotals& trip = journal_.statistics().totals();
    s.movingSeconds = wholeSeconds(trip.movingMs);
    s.stoppedSeconds = wholeSeconds(trip.stoppedMs);
    s.movingKm = trip.movingKm;
    s.maxKmh = trip.maxKmh;
    return s;
}

void InstrumentWindow::decodeReceivedBlock() {
    const std::string block = link_->takeBlock();
    if (!block.empty())
        intake_.feed(block);
}

void InstrumentWindow::distanceCovered(double km) {
    journal_.distanceCovered(km);
    counters_.add(km);
    tools_.countersChanged();
    settingsWriter_.totalChanged(counters_.totalKm);
}

void InstrumentWindow::rmcHandled(NavState& nav) {
    journal_.rmcHandled(nav);
    tools_.rmcHandled(nav);
}

void InstrumentWindow::journalFailed(const QString& message) {
    logMessage(message);
    waitingLabel_->showText(message);
    if (FaceStatus::waitingTextShown(link_->health().hadFix()))
        return; // the label is on show until the first fix
    // Over the dial for a moment, then the dial again at the next redraw.
    noticeShown_ = true;
    waitingLabel_->setAutoFillBackground(true);
    waitingLabel_->raise();
    waitingLabel_->show();
    QTimer::singleShot(kNoticeMs, this, [this] {
        noticeShown_ = false;
        waitingLabel_->setAutoFillBackground(false);
        waitingLabel_->stackUnder(faceView_);
    });
}

void InstrumentWindow::redrawInstrument() {
    FaceInputs inputs;
    inputs.tripKm = counters_.tripKm;
    inputs.totalKm = counters_.totalKm;
    inputs.compassRotating = popupMenu_->rotatingCompassItem().isChecked();
    inputs.altitudeRingVisible = popupMenu_->altitudeRingItem().isChecked();
    inputs.tempoLimit = tempoLimit_;
    inputs.tempoOn = tempoOn_;
    inputs.decimalSeparator = decimalSeparator_;
    inputs.clock = localClock_.shown(nav_, QDateTime::currentMSecsSinceEpoch());
    inputs.stale = faceStatus_.redrawn(link_->health().state());
    dayNight_.update(nav_);
    showChosenPalette();
    inputs.palette = palette_;
    // The face and the warning go by the speed matched to the car's speedometer; everything
    // else keeps the GPS speed.
    NavState shown = nav_;
    shown.speedKmh = shownSpeedKmh(nav_.speedKmh, speedoPercent_);
    face_.RedrawInstrument(shown, inputs);
    warningBeep_.redrawn(shown.speedKmh, tempoLimit_, tempoOn_);
    bringToTop(*this);

    // The new face on screen, together with the ring around it. The raise above goes to the
    // display in the same message as the repaint.
    const AltitudeRing& ring = face_.altitudeRing();
    altitudeGauge_->setPercent(ring.percent());
    altitudeGauge_->setVisible(ring.visible());
    if (!FaceStatus::waitingTextShown(link_->health().hadFix()) && !noticeShown_) {
        // The dial now covers the waiting text for good (the face is always repainted from
        // its image); a hidden label costs nothing at each repaint.
        waitingLabel_->hide();
        faceView_->showImage(&face_.image());
    }
    emit instrumentRedrawn();
}

void InstrumentWindow::returnToTopWithAboutBox() {
    bringToTop(*this);
    tools_.showAboutBox();
    keepOnTopRule_.fired();
    keepOnTopTimer_.setInterval(keepOnTopRule_.intervalMs());
}

void InstrumentWindow::facePressed(Qt::MouseButtons buttons, bool doubleClick) {
    if (buttons & Qt::RightButton)
        popupMenu_->menu().exec(popupMenuPosition());
    if (doubleClick) {
        tools_.openTouchMenu(menuInputs(nav_, decimalSeparator_), tempoLimit_, tempoOn_,
                             speedoPercent_);
    } else if (buttons & Qt::LeftButton) {
        // Dragging anywhere on the face moves the borderless window, as a title bar would.
        if (QWindow* handle = windowHandle())
            handle->startSystemMove();
    }
}

QPoint InstrumentWindow::popupMenuPosition() const {
    return {x() + width() - kPopupInset, y() + height() - kPopupInset};
}

void InstrumentWindow::showVersion() {
    showVersionMessage(this);
}

void InstrumentWindow::choosePort(const QString& portName) {
    runSettings_.choosePort(portName);
    link_->setActive(false);
    link_->setPortName(runSettings_.portName());
    link_->setActive(true);
    popupMenu_->checkPort(this->portName());
    if (FaceStatus::waitingTextShown(link_->health().hadFix()))
        waitingLabel_->showText(link_->labelText());
}

void InstrumentWindow::chooseBaudRate(uint32_t rate) {
    runSettings_.chooseBaudRate(rate);
    link_->setBaudRate(runSettings_.baudRate());
}

void InstrumentWindow::chooseRecording(bool on) {
    runSettings_.chooseRecording(on);
    link_->setRecording(runSettings_.recording(), dataDir_.path);
}

void InstrumentWindow::chooseNightMode(int mode) {
    nightMode_ = mode;
    popupMenu_->checkNightMode(mode);
    showChosenPalette();
    if (!waitingLabel_->isVisible())
        redrawInstrument();
}

void InstrumentWindow::showChosenPalette() {
    const Palette chosen = chosenPalette(nightMode_, dayNight_.palette());
    if (chosen == palette_)
        return;
    palette_ = chosen;
    showApplicationPalette(chosen);
    // The edge around the ring in the buttons' colour, as at start.
    setOwnColour(*this, QPalette::Window, QApplication::palette().color(QPalette::Button));
    altitudeGauge_->showPalette(chosen);
    emit paletteChanged(chosen);
}

void InstrumentWindow::chooseMirror(int mode) {
    mirror_ = mode;
    popupMenu_->checkMirror(mode);
    showMirror();
}

void InstrumentWindow::showMirror() {
    const FaceMirror mirror = faceMirror(mirror_);
    faceView_->setMirror(mirror);
    // The ring belongs to the face the driver sees reflected: upside down it fills from the
    // window's top, so that in the reflection it still rises from the bottom with the
    // altitude, and the whole window is the plain one flipped. Left to right it is the
    // same ring (every row of the gauge is one colour).
    const bool upsideDown = mirror == FaceMirror::TopBottom;
    altitudeGauge_->setFillFromTop(upsideDown);
    altitudeGauge_->setGeometry(upsideDown ? kGaugeGeometryUpsideDown : kGaugeGeometry);
}

void InstrumentWindow::linkHealthChanged() {
    switch (faceStatus_.healthChanged(link_->health().state(), link_->health().hadFix())) {
    case FaceStatus::Step::ShowLinkText:
        waitingLabel_->showText(link_->labelText());
        break;
    case FaceStatus::Step::RedrawGrey:
        redrawInstrument();
        break;
    case FaceStatus::Step::Nothing:
        break;
    }
}

void InstrumentWindow::writeSettingsBeforeExit() {
    journal_.finish();
    const IoResult written = settingsWriter_.writeBeforeExit();
    if (!written.ok)
        logMessage(written.message);
}

void InstrumentWindow::closeOnSignal() {
    closingOnSignal_ = true;
    if (!close())
        closingOnSignal_ = false;
}

void InstrumentWindow::closeEvent(QCloseEvent* event) {
    if (!writeSettingsAtClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The drive ends with the program; a close that failed keeps it going.
    journal_.finish();
    emit closed();
}

bool InstrumentWindow::writeSettingsAtClose() {
    const bool wasActive = link_->active();
    link_->setActive(false);
    lists_.closing();
    const IoResult written = settingsWriter_.writeAtClose();
    if (written.ok)
        return true;
    const FailedClose failed = settingsWriteFailedAtClose(closingOnSignal_);
    if (failed.outlet == ErrorOutlet::Stderr)
        logMessage(written.message);
    else
        reportError(*this, failed.outlet, written.message);
    if (failed.windowCloses) {
        exitCode_ = failed.exitCode;
        return true;
    }
    // The window stays open; it keeps receiving, so it keeps showing the drive.
    link_->setActive(wasActive);
    return false;
}

} // namespace rovan
