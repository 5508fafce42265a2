/*
 * Builds the modal touch menu from a table of six buttons and reports which button closed it. open
 * stores the key and course text, runs exec and returns menuChoice_. showEvent resets menuChoice_
 * to kNothing at each opening, and each choose step sets it before accepting. The save button
 * instead sets kSaved, asks the attached keyboard for a name and appends the entry from
 * savedPlaceEntry to the places list, without closing the menu. The constructor ends by calling
 * switchPortOn.
 */
#include "ui/dialogs/touch_menu.h"

#include "files/line_list.h"
#include "nmea/nav_state.h"
#include "nmea/position_key.h"
#include "places/place_lookup.h"
#include "ui/dialog_kit.h"
#include "ui/dialogs/keyboard_dialog.h"
#include "ui/number_format.h"

#include <QPushButton>
#include <QShowEvent>

namespace rovan {

namespace {

// Square buttons large enough for a fingertip.
constexpr int kButtonSize = 97;
// "Arial" 12 points at 96 dpi.
constexpr int kButtonFontPixels = 16;

struct MenuButton {
    int x;
    int y;
    const char* caption;
    // The slot that a click on this button runs.
    void (TouchMenu::*click)();
};

// In screen order, so that the tab order follows the rows.
const MenuButton kButtons[] = {
    {8, 8, "Zurück", &TouchMenu::goBack},
    {112, 8, "Kilometer-\nzähler", &TouchMenu::chooseOdometer},
    {232, 8, "Position\nSpeichern!", &TouchMenu::savePosition},
    {8, 112, "Fahrten-\nschreiber", &TouchMenu::chooseChart},
    {112, 112, "Tempomat", &TouchMenu::chooseSpeedWarning},
    {232, 112, "Multimedia", &TouchMenu::chooseMultimedia},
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

    const QFont font = arialBold(kButtonFontPixels);
    for (const MenuButton& b : kButtons) {
        QPushButton* button = makeButton(this, QString::fromUtf8(b.caption),
                                         QRect(b.x, b.y, kButtonSize, kButtonSize));
        button->setFont(font);
        // Each button connects to the member slot named in its table entry.
        connect(button, &QPushButton::clicked, this, b.click);
    }

    // Called only after every button exists; an empty function is skipped.
    if (switchPortOn_)
        switchPortOn_();
}

void TouchMenu::attachKeyboard(KeyboardDialog& keyboard) {
    keyboard_ = &keyboard;
}

int TouchMenu::open(const QString& key, const QString& courseText) {
    key_ = key;
    courseText_ = courseText;
    // exec blocks until the menu closes; closing by the close box leaves kNothing, or kSaved after
    // a save.
    exec();
    return menuChoice_;
}

void TouchMenu::showEvent(QShowEvent* event) {
    // Only shows requested by the program reset the choice and recentre the menu; a spontaneous
    // show, such as a restore after minimising, keeps both.
    if (!event->spontaneous()) {
        menuChoice_ = kNothing;
        centreOnScreen(*this);
    }
    QDialog::showEvent(event);
}

void TouchMenu::savePosition() {
    // Set before anything can fail, so the menu reports kSaved even when no keyboard is attached
    // or no entry results.
    menuChoice_ = kSaved;
    if (keyboard_ == nullptr)
        return;
    // When savedPlaceEntry yields no entry, nothing is appended and the menu simply stays open.
    const std::optional<QString> entry = savedPlaceEntry(key_, keyboard_->enterText(), courseText_);
    if (!entry)
        return;
    const IoResult appended = places_.append(*entry);
    // A failed write is only reported; the entry stays in the list in memory.
    if (!appended.ok)
        emit placesWriteFailed(appended.message);
}

void TouchMenu::goBack() {
    choose(kNothing);
}

void TouchMenu::chooseOdometer() {
    choose(kOdometer);
}

void TouchMenu::chooseChart() {
    choose(kChart);
}

void TouchMenu::chooseMultimedia() {
    choose(kMultimedia);
}

void TouchMenu::chooseSpeedWarning() {
    choose(kTempo);
}

void TouchMenu::choose(int choice) {
    menuChoice_ = choice;
    accept();
}

} // namespace rovan
