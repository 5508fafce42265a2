#include "ui/dialogs/about_box.h"

#include "ui/night_look.h"

#include "ui/dialog_kit.h"
#include "ui/version_message.h"
#include "ui/window_transparency.h"

#include <QColor>
#include <QFont>
#include <QHideEvent>
#include <QLabel>
#include <QPalette>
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
constexpr int serviceNamePixels = 32;
constexpr int shortAddressPixels = 16;

QLabel* yellowLabel(QWidget* parent, const QString& text, const QFont& font,
                    const QRect& plannedRect) {
    auto* label = new QLabel(text, parent);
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

QRegion aboutBoxShape() {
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
    setMask(aboutBoxShape());
    SetWindowTransparency(*this, invisible);

    QFont serviceFont(font_.installed() ? font_.family() : QString::fromLatin1(fallbackFamily));
    serviceFont.setPixelSize(serviceNamePixels);
    serviceFont.setBold(true);
    serviceFont.setItalic(true);
    serviceName_ =
        yellowLabel(this, QStringLiteral("omk-service"), serviceFont, QRect(24, 32, 190, 39));
    shortAddress_ = yellowLabel(this, makerShortAddress(), arialBold(shortAddressPixels),
                                QRect(123, 65, 91, 19));

    // Runs only while the box is shown.
    fadeTimer_ = new QTimer(this);
    fadeTimer_->setInterval(AboutFade::kTickMs);
    connect(fadeTimer_, &QTimer::timeout, this, &AboutBox::fadeStep);
}

// The font is unregistered and its file removed by AboutFont.
void AboutBox::showPalette(Palette palette) {
    const bool atNight = palette == Palette::Night;
    setOwnColour(*this, QPalette::Window, atNight ? night::kBackground : navy);
    for (QLabel* label : {serviceName_, shortAddress_})
        setOwnColour(*label, QPalette::WindowText, atNight ? night::kFigures : yellow);
}

AboutBox::~AboutBox() = default;

void AboutBox::showBox() {
    if (isVisible()) {
        return;
    }
    centreOnScreen(*this);
    beginFade();
    show();
    raise();
}

void AboutBox::beginFade() {
    fade_.start();
    SetWindowTransparency(*this, invisible);
    emit quitEnabledChanged(false);
    fadeTimer_->start();
}

void AboutBox::fadeStep() {
    if (!isVisible()) { // a tick that was already due when the box went
        fadeTimer_->stop();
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
        endFade();
    }
    QWidget::hideEvent(event);
}

void AboutBox::endFade() {
    fadeTimer_->stop();
    emit quitEnabledChanged(true);
}

} // namespace rovan
