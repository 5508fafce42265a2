/*
 * Shows a modal, fixed-size menu of six large touch buttons built from the kButtons table and
 * reports which one was pressed. open() keeps the position key and course text, runs the dialog
 * with exec() and returns menuChoice_, which each show resets to kNothing. Five buttons store
 * their choice and accept. The save button appends a place line built from the key, text typed on
 * the attached keyboard and the course, and leaves the dialog open.
 */
#include "app/touch_menu.h"

#include "app/keyboard_dialog.h"
#include "display/number_format.h"
#include "nmea/nav_state.h"
#include "nmea/position_key.h"
#include "places/line_list.h"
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

// One table row: the object name, the top-left corner in client pixels, a UTF-8 caption whose "\n"
// breaks it onto a second line, and the slot run on a click.
struct MenuButton {
    const char* name;
    int x;
    int y;
    const char* caption;
    void (TDlgMenu::*click)();
};

// In screen order, so that the tab order follows the rows.
const MenuButton kButtons[] = {
    {"SpeedButton2", 8, 8, "Zurück", &TDlgMenu::SpeedButton2Click},
    {"SpeedButton3", 112, 8, "Kilometer-\nzähler", &TDlgMenu::SpeedButton3Click},
    {"SpeedButton1", 232, 8, "Position\nSpeichern!", &TDlgMenu::SpeedButton1Click},
    {"SpeedButton4", 8, 112, "Fahrten-\nschreiber", &TDlgMenu::SpeedButton4Click},
    {"SpeedButton6", 112, 112, "Tempomat", &TDlgMenu::SpeedButton6Click},
    {"SpeedButton5", 232, 112, "Multimedia", &TDlgMenu::SpeedButton5Click},
};

} // namespace

// Converts the navigation state into the two strings open() takes: the stored-position key and the
// course in degrees, written with the given decimal separator.
MenuInputs menuInputs(const NavState& nav, std::string_view decimalSeparator) {
    return {QString::fromStdString(positionKey(nav)),
            QString::fromStdString(formatGeneral(nav.courseDeg, decimalSeparator))};
}

TDlgMenu::TDlgMenu(LineList& places, std::function<void()> switchPortOn, QWidget* parent)
    // A title bar with the close, minimise and maximise boxes; the size is fixed.
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      places_(places), switchPortOn_(std::move(switchPortOn)) {
    setWindowTitle(QStringLiteral("Menü"));
    setFixedSize(kClientWidth, kClientHeight);
    setModal(true);
    // FormCreate runs from the constructor, so switchPortOn_ is called once per dialog object,
    // after the buttons exist, and not again on later shows.
    FormCreate();
}

void TDlgMenu::FormCreate() {
    menuChoice_ = kNothing;

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kButtonFontPixels);
    font.setBold(true);
    for (const MenuButton& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QLatin1String(b.name));
        button->setGeometry(b.x, b.y, kButtonSize, kButtonSize);
        button->setFont(font);
        // In a QDialog an auto-default button becomes the default while it has focus, so Enter
        // would press it.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.click);
    }

    if (switchPortOn_)
        switchPortOn_();
}

void TDlgMenu::attachKeyboard(TDlgTast& keyboard) {
    keyboard_ = &keyboard;
}

int TDlgMenu::open(const QString& key, const QString& courseText) {
    key_ = key;
    courseText_ = courseText;
    // exec() blocks until a choice accepts the dialog or the close box rejects it. After a save
    // followed by the close box, open() therefore returns kSaved.
    exec();
    return menuChoice_;
}

void TDlgMenu::showEvent(QShowEvent* event) {
    // Only shows the program asks for reset the choice and recentre the dialog; spontaneous ones,
    // sent by the window system when a minimised window is restored, leave both as they are.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TDlgMenu::FormShow() {
    menuChoice_ = kNothing;
    if (const QScreen* s = screen()) {
        QRect frame = frameGeometry();
        // The frame, title bar included, is centred on the screen's available area, which leaves
        // out panels and docks.
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TDlgMenu::SpeedButton1Click() {
    menuChoice_ = kSaved;
    // Without an attached keyboard the press only records kSaved.
    if (keyboard_ == nullptr)
        return;
    // Nothing is appended when savedPlaceEntry gives no entry.
    const std::optional<QString> entry = savedPlaceEntry(key_, keyboard_->enterText(), courseText_);
    if (!entry)
        return;
    const IoResult appended = places_.append(*entry);
    // A failed append is reported through the signal; the dialog stays open.
    if (!appended.ok)
        emit placesWriteFailed(appended.message);
}

void TDlgMenu::SpeedButton2Click() {
    choose(kNothing);
}

void TDlgMenu::SpeedButton3Click() {
    choose(kOdometer);
}

void TDlgMenu::SpeedButton4Click() {
    choose(kChart);
}

void TDlgMenu::SpeedButton5Click() {
    choose(kMultimedia);
}

void TDlgMenu::SpeedButton6Click() {
    choose(kTempo);
}

void TDlgMenu::choose(int choice) {
    menuChoice_ = choice;
    accept();
}

} // namespace rovan
