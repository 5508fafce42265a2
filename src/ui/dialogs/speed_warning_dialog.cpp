/*
 * Builds the speed-warning dialog and paints its round limit sign. The dialog keeps its own copy
 * of the limit, the warning on/off state and the speedometer match. Each button passes the current
 * value through lowerTempoLimit, raiseTempoLimit, lowerSpeedoPercent or raiseSpeedoPercent. Only
 * when the result differs does it update the sign or label and emit tempoChanged or speedoChanged.
 * setTempo and setSpeedoPercent load values without emitting anything. SpeedLimitSignView holds
 * only the number and the palette; each paint asks dialogLimitSign where disc, ring and text go,
 * given the widget size and the text's size in the sign font.
 */
#include "ui/dialogs/speed_warning_dialog.h"

#include "ui/night_look.h"

#include "trip/speed_warning.h"
#include "trip/speedometer_match.h"
#include "ui/canvas.h"
#include "ui/dialog_kit.h"
#include "ui/speed_limit_indicator.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPushButton>

namespace rovan {

namespace {

// Width and height in pixels of the square sign widget.
constexpr int kSignSize = 185;
// Point size of the digits; paintEvent converts it to pixels before making the font.
constexpr int kSignPoints = 60;
constexpr int kDiscPenWidth = 1;
constexpr int kRingPenWidth = 8;

QPushButton* boldButton(QWidget* parent, const QString& caption, const QRect& geometry,
                        int fontPixels) {
    QPushButton* button = makeButton(parent, caption, geometry);
    button->setFont(arialBold(fontPixels));
    return button;
}

QLabel* boldLabel(QWidget* parent, const QString& text, const QRect& geometry, int fontPixels) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(arialBold(fontPixels));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The ellipse inside the bounds from (x1, y1) to (x2, y2), its outline `penWidth` wide.
QRectF outlineRect(const EllipseBounds& e, int penWidth) {
    // A pen is centred on the outline, so the box shrinks by half the pen width on each side to
    // keep the whole stroke inside the bounds: bounds 0..185 with the 8-pixel ring pen give a
    // rectangle from 4 to 181.
    const double half = penWidth / 2.0;
    return QRectF(e.x1, e.y1, e.x2 - e.x1, e.y2 - e.y1).adjusted(half, half, -half, -half);
}

} // namespace

SpeedLimitSignView::SpeedLimitSignView(QWidget* parent) : QWidget(parent) {}

void SpeedLimitSignView::setLimit(int tempoLimit) {
    limit_ = tempoLimit;
    // Only schedules a repaint; the number is drawn from limit_ at the next paint event.
    update();
}

void SpeedLimitSignView::showPalette(Palette palette) {
    palette_ = palette;
    update();
}

void SpeedLimitSignView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The same font measures the text and draws it, so the layout dialogLimitSign computes matches
    // the digits actually painted.
    const QFont font = arialBold(pointsToPixels(kSignPoints));
    const QFontMetrics metrics(font);
    const QString text = QString::number(limit_);
    const LimitSign sign =
        dialogLimitSign(width(), height(), metrics.horizontalAdvance(text), metrics.height());

    const bool atNight = palette_ == Palette::Night;
    const QColor disc = atNight ? night::kLines : QColor(Qt::white);
    painter.setPen(QPen(disc, kDiscPenWidth));
    painter.setBrush(disc);
    painter.drawEllipse(outlineRect(sign.disc, kDiscPenWidth));
    // The ring is stroked without a brush after the filled disc, so it only lays the red band over
    // the disc's edge.
    painter.setPen(QPen(atNight ? night::kRed : QColor(Qt::red), kRingPenWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(outlineRect(sign.ring, kRingPenWidth));
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText places text by its baseline, so the font's ascent is added to the top of the text
    // box.
    painter.drawText(QPoint(sign.text.x, sign.text.y + metrics.ascent()), text);
}

SpeedWarningDialog::SpeedWarningDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tempomat"));
    setFixedSize(kClientWidth, kClientHeight);

    sign_ = new SpeedLimitSignView(this);
    sign_->setGeometry(128, 8, kSignSize, kSignSize);

    QPushButton* lowerButton = boldButton(this, QStringLiteral("<"), QRect(8, 56, 97, 81), 96);
    QPushButton* raiseButton = boldButton(this, QStringLiteral(">"), QRect(336, 56, 89, 89), 96);
    // A latching toggle: pressed while the warning is on. Its caption is set from the state.
    warningToggle_ = boldButton(this, QString(), QRect(128, 224, 305, 49), 32);
    warningToggle_->setCheckable(true);
    QPushButton* ok = boldButton(this, QStringLiteral("OK"), QRect(8, 176, 97, 97), 48);
    ok->setDefault(true);
    // The speedometer match below, in a row of its own: "-", caption and value, "+".
    QPushButton* speedoDown = boldButton(this, QStringLiteral("-"), QRect(8, 286, 97, 81), 96);
    QPushButton* speedoUp = boldButton(this, QStringLiteral("+"), QRect(336, 286, 97, 81), 96);
    boldLabel(this, QStringLiteral("Tachoabgleich"), QRect(112, 284, 217, 30), 24);
    speedoValue_ = boldLabel(this, QString(), QRect(112, 314, 217, 55), 48);
    // The other buttons never take the focus, so Enter always means "OK".
    for (QPushButton* button : {lowerButton, raiseButton, warningToggle_, speedoDown, speedoUp}) {
        button->setFocusPolicy(Qt::NoFocus);
    }

    connect(lowerButton, &QPushButton::clicked, this, &SpeedWarningDialog::lowerLimit);
    connect(raiseButton, &QPushButton::clicked, this, &SpeedWarningDialog::raiseLimit);
    connect(warningToggle_, &QPushButton::clicked, this, &SpeedWarningDialog::toggleWarning);
    connect(ok, &QPushButton::clicked, this, &SpeedWarningDialog::closeDialog);
    connect(speedoDown, &QPushButton::clicked, this,
            [this] { changeSpeedo(lowerSpeedoPercent(speedoPercent_)); });
    connect(speedoUp, &QPushButton::clicked, this,
            [this] { changeSpeedo(raiseSpeedoPercent(speedoPercent_)); });

    // Shows the member defaults, limit 100 and warning off, until the main window hands over its
    // values; nothing is emitted here.
    setTempo(tempoLimit_, tempoOn_);
    setSpeedoPercent(speedoPercent_);
}

void SpeedWarningDialog::setSpeedoPercent(int percent) {
    speedoPercent_ = percent;
    // speedoPercentText formats the number for the label, e.g. 3 as "+3 %".
    speedoValue_->setText(QString::fromStdString(speedoPercentText(speedoPercent_)));
}

void SpeedWarningDialog::changeSpeedo(int percent) {
    // A press that yields the current value changes nothing and emits nothing, so listeners only
    // hear real changes.
    if (percent == speedoPercent_)
        return;
    setSpeedoPercent(percent);
    emit speedoChanged(speedoPercent_);
}

void SpeedWarningDialog::setTempo(int tempoLimit, bool tempoOn) {
    tempoLimit_ = tempoLimit;
    tempoOn_ = tempoOn;
    showWarningState();
    showLimit();
}

void SpeedWarningDialog::showEvent(QShowEvent* event) {
    centreOnScreen(*this);
    showWarningState();
    QDialog::showEvent(event);
}

void SpeedWarningDialog::lowerLimit() {
    changeLimit(lowerTempoLimit(tempoLimit_));
}

void SpeedWarningDialog::raiseLimit() {
    changeLimit(raiseTempoLimit(tempoLimit_));
}

void SpeedWarningDialog::changeLimit(int tempoLimit) {
    // An unchanged limit emits nothing; when the limit does change, tempoChanged carries the
    // unchanged on/off state along with it.
    if (tempoLimit == tempoLimit_) {
        return;
    }
    tempoLimit_ = tempoLimit;
    showLimit();
    emit tempoChanged(tempoLimit_, tempoOn_);
}

void SpeedWarningDialog::toggleWarning() {
    // The checkable button has already flipped its own checked state by the time clicked fires;
    // showWarningState sets it again from tempoOn_, so the button and the value stay in step.
    tempoOn_ = !tempoOn_;
    showWarningState();
    emit tempoChanged(tempoLimit_, tempoOn_);
}

void SpeedWarningDialog::showWarningState() {
    warningToggle_->setText(tempoOn_ ? QStringLiteral("Tempomat ist an")
                                     : QStringLiteral("Tempomat ist aus"));
    warningToggle_->setChecked(tempoOn_);
}

void SpeedWarningDialog::showLimit() {
    sign_->setLimit(tempoLimit_);
}

void SpeedWarningDialog::closeDialog() {
    // Every change was emitted when it was made, so accepting only hides the dialog; nothing is
    // applied or discarded here.
    accept();
}

} // namespace rovan
