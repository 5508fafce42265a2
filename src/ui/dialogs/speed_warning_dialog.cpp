#include "ui/dialogs/speed_warning_dialog.h"

#include "ui/canvas.h"
#include "trip/speed_warning.h"
#include "ui/speed_limit_indicator.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QScreen>

namespace rovan {

namespace {

constexpr int kSignSize = 185;
constexpr int kSignPoints = 60;
constexpr int kDiscPenWidth = 1;
constexpr int kRingPenWidth = 8;

QFont arialBold(int pixels) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry, int fontPixels) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFont(arialBold(fontPixels));
    button->setAutoDefault(false);
    return button;
}

// The ellipse inside the bounds from (x1, y1) to (x2, y2), its outline `penWidth` wide.
QRectF outlineRect(const EllipseBounds& e, int penWidth) {
    const double half = penWidth / 2.0;
    return QRectF(e.x1, e.y1, e.x2 - e.x1, e.y2 - e.y1).adjusted(half, half, -half, -half);
}

} // namespace

TempoSignBox::TempoSignBox(QWidget* parent) : QWidget(parent) {}

void TempoSignBox::setLimit(int tempoLimit) {
    limit_ = tempoLimit;
    update();
}

void TempoSignBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = arialBold(pointsToPixels(kSignPoints));
    const QFontMetrics metrics(font);
    const QString text = QString::number(limit_);
    const LimitSign sign =
        dialogLimitSign(width(), height(), metrics.horizontalAdvance(text), metrics.height());

    painter.setPen(QPen(Qt::white, kDiscPenWidth));
    painter.setBrush(Qt::white);
    painter.drawEllipse(outlineRect(sign.disc, kDiscPenWidth));
    painter.setPen(QPen(Qt::red, kRingPenWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(outlineRect(sign.ring, kRingPenWidth));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(sign.text.x, sign.text.y + metrics.ascent()), text);
}

SpeedWarningDialog::SpeedWarningDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmTempo"));
    setWindowTitle(QStringLiteral("Tempomat"));
    setFixedSize(kClientWidth, kClientHeight);

    PaintBox2 = new TempoSignBox(this);
    PaintBox2->setObjectName(QStringLiteral("PaintBox2"));
    PaintBox2->setGeometry(128, 8, kSignSize, kSignSize);

    SpeedButton1 = makeButton(this, "SpeedButton1", QStringLiteral("<"), QRect(8, 56, 97, 81), 96);
    SpeedButton2 =
        makeButton(this, "SpeedButton2", QStringLiteral(">"), QRect(336, 56, 89, 89), 96);
    // A latching toggle: pressed while the warning is on. Its caption is set from the state.
    SpeedButton3 = makeButton(this, "SpeedButton3", QString(), QRect(128, 224, 305, 49), 32);
    SpeedButton3->setCheckable(true);
    OKBtn = makeButton(this, "OKBtn", QStringLiteral("OK"), QRect(8, 176, 97, 97), 48);
    OKBtn->setDefault(true);
    // Flat buttons of the original never take the focus, so Enter always means "OK".
    for (QPushButton* speedButton : {SpeedButton1, SpeedButton2, SpeedButton3}) {
        speedButton->setFocusPolicy(Qt::NoFocus);
    }

    connect(SpeedButton1, &QPushButton::clicked, this, &SpeedWarningDialog::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &SpeedWarningDialog::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &SpeedWarningDialog::SpeedButton3Click);
    connect(OKBtn, &QPushButton::clicked, this, &SpeedWarningDialog::OKBtnClick);

    setTempo(tempoLimit_, tempoOn_);
}

void SpeedWarningDialog::setTempo(int tempoLimit, bool tempoOn) {
    tempoLimit_ = tempoLimit;
    tempoOn_ = tempoOn;
    ChangeButton();
    PaintBox2Paint();
}

void SpeedWarningDialog::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void SpeedWarningDialog::FormShow() {
    if (const QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    ChangeButton();
}

void SpeedWarningDialog::SpeedButton1Click() {
    changeLimit(lowerTempoLimit(tempoLimit_));
}

void SpeedWarningDialog::SpeedButton2Click() {
    changeLimit(raiseTempoLimit(tempoLimit_));
}

void SpeedWarningDialog::changeLimit(int tempoLimit) {
    if (tempoLimit == tempoLimit_) {
        return;
    }
    tempoLimit_ = tempoLimit;
    PaintBox2Paint();
    emit tempoChanged(tempoLimit_, tempoOn_);
}

void SpeedWarningDialog::SpeedButton3Click() {
    tempoOn_ = !tempoOn_;
    ChangeButton();
    emit tempoChanged(tempoLimit_, tempoOn_);
}

void SpeedWarningDialog::ChangeButton() {
    SpeedButton3->setText(tempoOn_ ? QStringLiteral("Tempomat ist an")
                                   : QStringLiteral("Tempomat ist aus"));
    SpeedButton3->setChecked(tempoOn_);
}

void SpeedWarningDialog::PaintBox2Paint() {
    PaintBox2->setLimit(tempoLimit_);
}

void SpeedWarningDialog::OKBtnClick() {
    accept();
}

} // namespace rovan
