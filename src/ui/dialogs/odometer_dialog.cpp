/*
 * Shows the trip and total kilometres held in the shared OdometerCounters and the trip statistics,
 * and lets the driver zero the trip or correct the total. While the dialog is hidden,
 * showCounters() and showStatistics() only set a "behind" flag; showEvent() applies the pending
 * updates and then returns to the full view. The full view masks the whole window and is opaque;
 * the reduced view masks it to a rounded box around the trip figure, and updateFigures() recuts
 * that box as the figure's width changes. setFigure() keeps every large figure right-aligned on
 * one edge.
 */
#include "ui/dialogs/odometer_dialog.h"

#include "ui/night_look.h"

#include "trip/odometer_counters.h"
#include "trip/trip_statistics.h"
#include "ui/dialog_kit.h"
#include "ui/host_queries.h"
#include "ui/number_format.h"
#include "ui/window_transparency.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPolygon>
#include <QPushButton>
#include <QRegion>
#include <QWindow>

namespace rovan {

namespace {

// The figures and their buttons on the left, the statistics column on the right.
constexpr QSize kClientSize(784, 301);
const QColor kNavy(0, 0, 128);
const QColor kYellow(255, 255, 0);
// The figures keep their right edges here, under the "0" button.
constexpr int kFigureRight = 508;
constexpr int kTripTop = 80;
constexpr int kTotalTop = 184;
constexpr int kFigureHeight = 111;
constexpr int kFigurePixels = 96;
constexpr int kBoxCorner = 70;
// Passed to SetWindowTransparency in the reduced view; the full view passes 0.
constexpr int kReducedTransparency = 30;
// The statistics column: "Fahrtenbuch" on top, then one row per figure, its caption on the
// left and its figure right-aligned, at the height of the trip and the total.
constexpr int kColumnLeft = 530;
constexpr int kColumnRight = 772;
// Spans the statistics column: x 530, width 772 - 530 = 242, y 8, height 73.
constexpr QRect kJournalButton(kColumnLeft, 8, kColumnRight - kColumnLeft, 73);
constexpr int kStatisticsTop = 88;
// Row i starts at 88 + i * 52, giving 88, 140, 192 and 244; the last row ends at 296, inside the
// client height of 301.
constexpr int kStatisticsRowHeight = 52;
constexpr int kCaptionPixels = 20;
constexpr int kStatisticPixels = 44;
const char* const kStatisticCaptions[] = {"Fahrzeit", "Standzeit", "Ø km/h", "max km/h"};

// The buttons that correct the total.
struct Correction {
    const char* caption;
    int left;
    int top;
    double amountKm;
};

// Additions in the top row (y 16), subtractions in the row below (y 48), with columns every 56
// pixels from x 104, largest amount on the left.
constexpr Correction kCorrections[] = {
    {"+10000", 104, 16, 10000}, {"+1000", 160, 16, 1000}, {"+100", 216, 16, 100},
    {"+10", 272, 16, 10},       {"+1", 328, 16, 1},       {"-10000", 104, 48, -10000},
    {"-1000", 160, 48, -1000},  {"-100", 216, 48, -100},  {"-10", 272, 48, -10},
    {"-1", 328, 48, -1},
};
constexpr QSize kCorrectionSize(50, 25);

} // namespace

OdometerDialog::OdometerDialog(OdometerCounters& counters, double storedTotalKm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), counters_(counters),
      decimalSeparator_(systemDecimalSeparator()) {
    setWindowTitle(QStringLiteral("Kilometerzähler"));
    setFixedSize(kClientSize);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kNavy);
    setPalette(pal);
    setAutoFillBackground(true);

    // The whole client area takes presses for the view switch and the drag; the frame and the
    // figures let presses through to it.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Uses the fixed size set above, so the frame covers the whole client area.
    frame->setGeometry(rect());
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);

    QPalette figurePalette = pal;
    figurePalette.setColor(QPalette::WindowText, kYellow);
    // Each label starts with width 0; setFigure() then sizes it to its text and moves it so its
    // right edge lies at kFigureRight.
    for (auto [label, top] :
         {std::pair{&totalFigure_, kTotalTop}, std::pair{&tripFigure_, kTripTop}}) {
        *label = new QLabel(QStringLiteral("0"), this);
        (*label)->setFont(arialBold(kFigurePixels));
        (*label)->setPalette(figurePalette);
        (*label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*label)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*label)->setGeometry(0, top, 0, kFigureHeight);
        setFigure(*label, QStringLiteral("0"));
    }

    okButton_ = makeButton(this, QStringLiteral("OK"), QRect(12, 8, 75, 73));
    okButton_->setFont(arialBold(37));
    connect(okButton_, &QPushButton::clicked, this, &OdometerDialog::closeDialog);

    QPushButton* zero = makeButton(this, QStringLiteral("0"), QRect(437, 8, 74, 73));
    zero->setFont(arialBold(64));
    connect(zero, &QPushButton::clicked, this, &OdometerDialog::zeroTrip);

    for (const Correction& c : kCorrections) {
        QPushButton* b = makeButton(this, QLatin1String(c.caption),
                                    QRect(QPoint(c.left, c.top), kCorrectionSize));
        // Captured by value, so each button's lambda keeps its own amount after the loop moves on.
        const double amount = c.amountKm;
        connect(b, &QPushButton::clicked, this, [this, amount] { correctTotal(amount); });
    }

    QPushButton* journal = makeButton(this, QStringLiteral("Fahrtenbuch"), kJournalButton);
    journal->setFont(arialBold(30));
    connect(journal, &QPushButton::clicked, this, &OdometerDialog::journalRequested);
    // statistics_ is still null here, so the statistics column first shows the figures of an empty
    // TripTotals.
    buildStatistics(figurePalette);

    counters_.totalKm = storedTotalKm;
    counters_.tripKm = 0.0;

    // Centred on the screen once; afterwards the window stays where the driver puts it.
    centreOnScreen(*this);
}

void OdometerDialog::buildStatistics(const QPalette& figurePalette) {
    // Four rows, one for each entry of kStatisticCaptions.
    for (int i = 0; i < 4; ++i) {
        const QRect row(kColumnLeft, kStatisticsTop + i * kStatisticsRowHeight,
                        kColumnRight - kColumnLeft, kStatisticsRowHeight);
        auto* caption = new QLabel(QString::fromUtf8(kStatisticCaptions[i]), this);
        caption->setFont(arial(kCaptionPixels));
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* figure = new QLabel(QStringLiteral("0"), this);
        figure->setFont(arialBold(kStatisticPixels));
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QLabel* label : {caption, figure}) {
            label->setPalette(figurePalette);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Caption and figure share one row rectangle; their left and right alignment keeps
            // them apart.
            label->setGeometry(row);
        }
        statisticCaptions_ << caption;
        statisticFigures_ << figure;
    }
    updateStatistics();
}

void OdometerDialog::attachStatistics(TripStatistics& statistics) {
    statistics_ = &statistics;
    updateStatistics();
}

void OdometerDialog::showStatistics() {
    if (!isVisible()) {
        statisticsBehind_ = true;
        return;
    }
    updateStatistics();
}

void OdometerDialog::updateStatistics() {
    statisticsBehind_ = false;
    // Without attached statistics, the column shows default totals and an average of 0.
    const TripTotals totals = statistics_ != nullptr ? statistics_->totals() : TripTotals{};
    const double average = statistics_ != nullptr ? statistics_->averageKmh() : 0.0;
    const std::string texts[] = {formatHoursMinutes(totals.movingMs),
                                 formatHoursMinutes(totals.stoppedMs), formatWholeKmh(average),
                                 formatWholeKmh(totals.maxKmh)};
    for (int i = 0; i < 4; ++i)
        statisticFigures_[i]->setText(QString::fromStdString(texts[i]));
}

void OdometerDialog::showPalette(Palette palette) {
    const bool atNight = palette == Palette::Night;
    setOwnColour(*this, QPalette::Window, atNight ? night::kBackground : kNavy);
    // Covers both large figures and all statistics captions and figures, so the night colours
    // reach every yellow text.
    for (QLabel* figure :
         QList<QLabel*>{totalFigure_, tripFigure_} + statisticCaptions_ + statisticFigures_)
        setOwnColour(*figure, QPalette::WindowText, atNight ? night::kFigures : kYellow);
}

void OdometerDialog::showCounters() {
    // A hidden dialog brings its figures up to date as it opens.
    if (!isVisible()) {
        figuresBehind_ = true;
        return;
    }
    updateFigures();
}

void OdometerDialog::updateFigures() {
    figuresBehind_ = false;
    setFigure(tripFigure_, figure(counters_.tripKm));
    setFigure(totalFigure_, figure(counters_.totalKm));
    // Only the reduced view is masked to the trip box; the full view keeps its whole-window mask.
    if (!fullView_)
        cutToTripBox();
}

void OdometerDialog::cutToTripBox() {
    // The box follows the trip figure; a figure of the same width keeps the shape as it is.
    if (boxMaskedTo_ == tripFigure_->geometry())
        return;
    boxMaskedTo_ = tripFigure_->geometry();
    QPainterPath box;
    // The radius is half the 70-pixel corner ellipse, so 35 on each axis.
    box.addRoundedRect(QRectF(tripFigure_->geometry()), kBoxCorner / 2.0, kBoxCorner / 2.0);
    // The rounded path is flattened to a polygon, because the mask is a QRegion built from a
    // polygon.
    setMask(QRegion(box.toFillPolygon().toPolygon()));
}

void OdometerDialog::cutToWholeWindow() {
    // Clearing the remembered box makes the next cutToTripBox() recut, even if the trip figure has
    // not moved.
    boxMaskedTo_ = QRect();
    const int w = width();
    const int h = height();
    setMask(QRegion(QPolygon({QPoint(1, 1), QPoint(w, 1), QPoint(w, h), QPoint(1, h)}),
                    Qt::OddEvenFill));
}

void OdometerDialog::reject() {
    // Escape therefore takes the same route as a press on "OK".
    okButton_->click();
}

void OdometerDialog::showEvent(QShowEvent* event) {
    // The base class runs first; then the pending updates are applied, then the full view, so each
    // showing opens full with current figures.
    QDialog::showEvent(event);
    if (figuresBehind_)
        updateFigures();
    if (statisticsBehind_)
        updateStatistics();
    showFullView();
}

void OdometerDialog::showFullView() {
    cutToWholeWindow();
    // Transparency 0 makes the window opaque again after the reduced view.
    SetWindowTransparency(*this, 0);
    fullView_ = true;
}

void OdometerDialog::showReducedView() {
    cutToTripBox();
    SetWindowTransparency(*this, kReducedTransparency);
    fullView_ = false;
}

void OdometerDialog::closeDialog() {
    QDialog::reject();
}

void OdometerDialog::zeroTrip() {
    counters_.tripKm = 0.0;
    setFigure(tripFigure_, QStringLiteral("0"));
    // The statistics restart together with the trip; updateStatistics() redraws the column even
    // when none are attached.
    if (statistics_ != nullptr)
        statistics_->reset();
    updateStatistics();
}

void OdometerDialog::correctTotal(double amountKm) {
    counters_.totalKm += amountKm;
    // No bounds are applied: a total of 5 km corrected by "-10" shows -5.
    setFigure(totalFigure_, figure(counters_.totalKm));
}

void OdometerDialog::mousePressEvent(QMouseEvent* event) {
    // A single press never switches the view; it can only start a drag.
    backgroundPressed(event->buttons(), false);
}

void OdometerDialog::mouseDoubleClickEvent(QMouseEvent* event) {
    backgroundPressed(event->buttons(), true);
}

void OdometerDialog::backgroundPressed(Qt::MouseButtons buttons, bool doubleClick) {
    if (doubleClick) {
        // Each double click switches between the two views.
        if (fullView_)
            showReducedView();
        else
            showFullView();
    }
    // Drag from anywhere, the second press of a double click included.
    if ((buttons & Qt::LeftButton) && windowHandle())
        windowHandle()->startSystemMove();
}

void OdometerDialog::setFigure(QLabel* label, const QString& text) {
    label->setText(text);
    // adjustSize() fits the label to its text; the move keeps the right edge fixed. For example, a
    // width of 300 puts the label at x 208.
    label->adjustSize();
    label->move(kFigureRight - label->width(), label->y());
}

QString OdometerDialog::figure(double km) const {
    // One decimal, using the system's separator read once in the constructor.
    return QString::fromStdString(formatFixed1(km, decimalSeparator_));
}

} // namespace rovan
