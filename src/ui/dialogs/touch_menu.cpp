#include "ui/dialogs/touch_menu.h"

#include "ui/dialogs/keyboard_dialog.h"
#include "ui/number_format.h"
#include "nmea/nav_state.h"
#include "nmea/position_key.h"
#include "files/line_list.h"
#include "places/place_lookup.h"

#include <QFont>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace rovan {

namespace {

// Square buttons large enough for a fingertip.
constexpr int kButtonSize = 97;
// "Arial" 12 points at 96 dpi.
constexpr int kButtonFontPixels = 16;

struct MenuButton {
    const char* name;
    int x;
    int y;
    const char* caption;
    void (TouchMenu::*click)();
};

// In screen order, so that the tab order follows the rows.
const MenuButton kButtons[] = {
    {"SpeedButton2", 8, 8, "Zurück", &TouchMenu::SpeedButton2Click},
    {"SpeedButton3", 112, 8, "Kilometer-\nzähler", &TouchMenu::SpeedButton3Click},
    {"SpeedButton1", 232, 8, "Position\nSpeichern!", &TouchMenu::SpeedButton1Click},
    {"SpeedButton4", 8, 112, "Fahrten-\nschreiber", &TouchMenu::SpeedButton4Click},
    {"SpeedButton6", 112, 112, "Tempomat", &TouchMenu::SpeedButton6Click},
    {"SpeedButton5", 232, 112, "Multimedia", &TouchMenu::SpeedButton5Click},
};

} // namespace

MenuInputs menuInputs(const NavState& nav, std::string_view decimalSeparator) {
    return {QString::fromStdString(positionKey(nav)),
            QString::fromStdString(formatGeneral(nav.courseDeg, decimalSeparator))};
}

TouchMenu::TouchMenu(LineList& places, std::function<void()> switchPortOn, QWidget* parent)
    // A title bar with the close, minimise and maximise boxes; the size is fixed.
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      places_(places), switchPortOn_(std::move(switchPortOn)) {
    setWindowTitle(QStringLiteral("Menü"));
    setFixedSize(kClientWidth, kClientHeight);
    setModal(true);
    FormCreate();
}

void TouchMenu::FormCreate() {
    menuChoice_ = kNothing;

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kButtonFontPixels);
    font.setBold(true);
    for (const MenuButton& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QLatin1String(b.name));
        button->setGeometry(b.x, b.y, kButtonSize, kButtonSize);
        button->setFont(font);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.click);
    }

    if (switchPortOn_)
        switchPortOn_();
}

void TouchMenu::attachKeyboard(KeyboardDialog& keyboard) {
    keyboard_ = &keyboard;
}

int TouchMenu::open(const QString& key, const QString& courseText) {
    key_ = key;
    courseText_ = courseText;
    exec();
    return menuChoice_;
}

void TouchMenu::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TouchMenu::FormShow() {
    menuChoice_ = kNothing;
    if (const QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TouchMenu::SpeedButton1Click() {
    menuChoice_ = kSaved;
    if (keyboard_ == nullptr)
        return;
    const std::optional<QString> entry = savedPlaceEntry(key_, keyboard_->enterText(), courseText_);
    if (!entry)
        return;
    const IoResult appended = places_.append(*entry);
    if (!appended.ok)
        emit placesWriteFailed(appended.message);
}

void TouchMenu::SpeedButton2Click() {
    choose(kNothing);
}

void TouchMenu::SpeedButton3Click() {
    choose(kOdometer);
}

void TouchMenu::SpeedButton4Click() {
    choose(kChart);
}

void TouchMenu::SpeedButton5Click() {
    choose(kMultimedia);
}

void TouchMenu::SpeedButton6Click() {
    choose(kTempo);
}

void TouchMenu::choose(int choice) {
    menuChoice_ = choice;
    accept();
}

} // namespace rovan
