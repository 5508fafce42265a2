#include "ui/dialogs/odometer_dialog.h"

#include "ui/window_transparency.h"
#include "ui/host_queries.h"
#include "ui/number_format.h"
#include "trip/odometer_counters.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPolygon>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QWindow>

namespace rovan {

namespace {

constexpr QSize kClientSize(516, 301);
const QColor kNavy(0, 0, 128);
const QColor kYellow(255, 255, 0);
// The figures keep their right edges here, under the "0" button.
constexpr int kFigureRight = 508;
constexpr int kTripTop = 80;
constexpr int kTotalTop = 184;
constexpr int kFigureHeight = 111;
constexpr int kFigurePixels = 96;
constexpr int kBoxCorner = 70;
constexpr int kReducedTransparency = 30;

struct Correction {
    const char* name;
    const char* caption;
    int left;
    int top;
    double amountKm;
};

// Button3Click ... Button11Click.
constexpr Correction kCorrections[] = {
    {"Button3", "+10000", 104, 16, 10000}, {"Button2", "+1000", 160, 16, 1000},
    {"Button4", "+100", 216, 16, 100},     {"Button5", "+10", 272, 16, 10},
    {"Button10", "+1", 328, 16, 1},        {"Button6", "-10000", 104, 48, -10000},
    {"Button7", "-1000", 160, 48, -1000},  {"Button8", "-100", 216, 48, -100},
    {"Button9", "-10", 272, 48, -10},      {"Button11", "-1", 328, 48, -1},
};
constexpr QSize kCorrectionSize(50, 25);

QFont arialBold(int pixels) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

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

    // The whole client area takes presses for the view switch and the drag (the design's
    // paint box); the frame and the figures let presses through to it.
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(rect());
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);

    QPalette figurePalette = pal;
    figurePalette.setColor(QPalette::WindowText, kYellow);
    for (auto [label, name, top] :
         {std::tuple{&Label2, "Label2", kTotalTop}, std::tuple{&Label1, "Label1", kTripTop}}) {
        *label = new QLabel(QStringLiteral("0"), this);
        (*label)->setObjectName(QLatin1String(name));
        (*label)->setFont(arialBold(kFigurePixels));
        (*label)->setPalette(figurePalette);
        (*label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*label)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*label)->setGeometry(0, top, 0, kFigureHeight);
        setFigure(*label, QStringLiteral("0"));
    }

    CancelBtn = makeButton(this, "CancelBtn", QStringLiteral("OK"), QRect(12, 8, 75, 73));
    CancelBtn->setFont(arialBold(37));
    connect(CancelBtn, &QPushButton::clicked, this, &OdometerDialog::CancelBtnClick);

    QPushButton* button1 = makeButton(this, "Button1", QStringLiteral("0"), QRect(437, 8, 74, 73));
    button1->setFont(arialBold(64));
    connect(button1, &QPushButton::clicked, this, &OdometerDialog::Button1Click);

    for (const Correction& c : kCorrections) {
        QPushButton* b = makeButton(this, c.name, QLatin1String(c.caption),
                                    QRect(QPoint(c.left, c.top), kCorrectionSize));
        const double amount = c.amountKm;
        connect(b, &QPushButton::clicked, this, [this, amount] { correctTotal(amount); });
    }

    counters_.totalKm = storedTotalKm;
    counters_.tripKm = 0.0;

    // Centred on the screen once; afterwards the window stays where the driver puts it.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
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
    setFigure(Label1, figure(counters_.tripKm));
    setFigure(Label2, figure(counters_.totalKm));
    if (!fullView_)
        makebox();
}

void OdometerDialog::makebox() {
    // The box follows the trip figure; a figure of the same width keeps the shape as it is.
    if (boxMaskedTo_ == Label1->geometry())
        return;
    boxMaskedTo_ = Label1->geometry();
    QPainterPath box;
    box.addRoundedRect(QRectF(Label1->geometry()), kBoxCorner / 2.0, kBoxCorner / 2.0);
    setMask(QRegion(box.toFillPolygon().toPolygon()));
}

void OdometerDialog::makefull() {
    boxMaskedTo_ = QRect();
    const int w = width();
    const int h = height();
    setMask(QRegion(QPolygon({QPoint(1, 1), QPoint(w, 1), QPoint(w, h), QPoint(1, h)}),
                    Qt::OddEvenFill));
}

bool OdometerDialog::MakeWindowTransparent(int percent) {
    return SetWindowTransparency(*this, percent);
}

void OdometerDialog::reject() {
    CancelBtn->click();
}

void OdometerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (figuresBehind_)
        updateFigures();
    FormShow();
}

void OdometerDialog::FormShow() {
    makefull();
    MakeWindowTransparent(0);
    fullView_ = true;
}

void OdometerDialog::CancelBtnClick() {
    QDialog::reject();
}

void OdometerDialog::Button1Click() {
    counters_.tripKm = 0.0;
    setFigure(Label1, QStringLiteral("0"));
}

void OdometerDialog::correctTotal(double amountKm) {
    counters_.totalKm += amountKm;
    setFigure(Label2, figure(counters_.totalKm));
}

void OdometerDialog::mousePressEvent(QMouseEvent* event) {
    PaintBox1MouseDown(event->buttons(), false);
}

void OdometerDialog::mouseDoubleClickEvent(QMouseEvent* event) {
    PaintBox1MouseDown(event->buttons(), true);
}

void OdometerDialog::PaintBox1MouseDown(Qt::MouseButtons buttons, bool doubleClick) {
    if (doubleClick) {
        fullView_ = !fullView_;
        if (fullView_) {
            makefull();
            MakeWindowTransparent(0);
        } else {
            makebox();
            MakeWindowTransparent(kReducedTransparency);
        }
    }
    // Drag from anywhere, the second press of a double click included.
    if ((buttons & Qt::LeftButton) && windowHandle())
        windowHandle()->startSystemMove();
}

void OdometerDialog::setFigure(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
    label->move(kFigureRight - label->width(), label->y());
}

QString OdometerDialog::figure(double km) const {
    return QString::fromStdString(formatFixed1(km, decimalSeparator_));
}

} // namespace rovan
