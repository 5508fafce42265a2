#include "ui/dialogs/about_box.h"

#include "ui/version_message.h"
#include "ui/window_transparency.h"

#include <QColor>
#include <QFont>
#include <QHideEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <array>

namespace rovan {

namespace {

constexpr int clientWidth = 240;
constexpr int clientHeight = 111;
constexpr int invisible = 100;
const QColor navy(0, 0, 128);
const QColor yellow(255, 255, 0);

// Each ellipse by its bounding rectangle: left, top, right, bottom.
constexpr std::array<std::array<int, 4>, 5> shapeEllipses{{
    {10, 35, 110, 75},
    {80, 33, 230, 70},
    {60, 33, 120, 70},
    {90, 60, 230, 80},
    {100, 38, 230, 90},
}};

// Asked for when the bundled font is missing; the platform substitutes a font of its own.
constexpr const char* fallbackFamily = "Cooper Black Italic BT";
// 24 points at 96 dpi.
constexpr int label1Pixels = 32;
constexpr int label2Pixels = 16;

QLabel* yellowLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                    const QRect& plannedRect) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, yellow);
    label->setPalette(palette);
    // Sized to its text like an auto-sizing label, never narrower than designed.
    QRect rect = plannedRect;
    rect.setWidth(std::max(rect.width(), label->sizeHint().width()));
    label->setGeometry(rect);
    return label;
}

} // namespace

QRegion infoBoxShape() {
    QRegion shape;
    for (const auto& [left, top, right, bottom] : shapeEllipses) {
        shape += QRegion(left, top, right - left, bottom - top, QRegion::Ellipse);
    }
    return shape;
}

AboutBox::AboutBox(const QString& fontDirectory, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      font_(fontDirectory) {
    // Appears over the window in use without taking its focus; its going never ends the program.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Info"));
    setFixedSize(clientWidth, clientHeight);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, navy);
    setPalette(background);
    setMask(infoBoxShape());
    SetWindowTransparency(*this, invisible);

    QFont serviceFont(font_.installed() ? font_.family() : QString::fromLatin1(fallbackFamily));
    serviceFont.setPixelSize(label1Pixels);
    serviceFont.setBold(true);
    serviceFont.setItalic(true);
    Label1 = yellowLabel(this, "Label1", QStringLiteral("omk-service"), serviceFont,
                         QRect(24, 32, 190, 39));

    QFont addressFont(QStringLiteral("Arial"));
    addressFont.setPixelSize(label2Pixels);
    addressFont.setBold(true);
    Label2 = yellowLabel(this, "Label2", makerShortAddress(), addressFont, QRect(123, 65, 91, 19));

    // Runs only while the box is shown.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(AboutFade::kTickMs);
    connect(Timer1, &QTimer::timeout, this, &AboutBox::Timer1Timer);
}

// The font is unregistered and its file removed by AboutFont.
AboutBox::~AboutBox() = default;

void AboutBox::showBox() {
    if (isVisible()) {
        return;
    }
    QRect frame = geometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
    FormShow();
    show();
    raise();
}

void AboutBox::FormShow() {
    fade_.start();
    SetWindowTransparency(*this, invisible);
    emit beendenEnabledChanged(false);
    Timer1->start();
}

void AboutBox::Timer1Timer() {
    if (!isVisible()) { // a tick that was already due when the box went
        Timer1->stop();
        return;
    }
    const std::optional<int> transparency = fade_.tick();
    if (!transparency) {
        hide();
        return;
    }
    SetWindowTransparency(*this, *transparency);
    raise();
}

void AboutBox::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        FormClose();
    }
    QWidget::hideEvent(event);
}

void AboutBox::FormClose() {
    Timer1->stop();
    emit beendenEnabledChanged(true);
}

} // namespace rovan
