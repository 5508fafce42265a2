#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string_view>

namespace rovan {

class LineList;
class KeyboardDialog;
struct NavState;

// What the touch menu is given when it opens: the position key of `nav` (latitude part "-"
// longitude part, "0-0" without a position) and its course over ground in general decimal
// form with `decimalSeparator` (12.5 -> "12,5" with ","; "0" without a fix).
struct MenuInputs {
    QString key;
    QString courseText;
};
MenuInputs menuInputs(const NavState& nav, std::string_view decimalSeparator);

// The touch menu "Menü": six large square buttons for a finger on a small touch screen,
// shown modally on a double tap on the instrument. Five lead to the program's tools, one
// goes back; menuChoice says which one closed the menu and the main window acts on it.
// "Position\nSpeichern!" stores the current spot as a named place, typed on the on-screen
// keyboard, and leaves the menu open.
class TouchMenu : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 338;
    static constexpr int kClientHeight = 218;

    // menuChoice: the button that closed the menu.
    static constexpr int kOdometer = 0;   // "Kilometer-\nzähler": the odometer dialog
    static constexpr int kChart = 2;      // "Fahrten-\nschreiber": the tachograph chart
    static constexpr int kNothing = 3;    // "Zurück", or closed before anything was done
    static constexpr int kSaved = 4;      // "Position\nSpeichern!" used, then closed
    static constexpr int kMultimedia = 5; // "Multimedia": the multimedia dialog
    static constexpr int kTempo = 6;      // "Tempomat": the speed-warning dialog

    // menuChoice 3, fonts and captions, then `switchPortOn` is called: this is where the
    // program starts receiving GPS data. Saved places are appended to `places`, which must
    // outlive the menu.
    TouchMenu(LineList& places, std::function<void()> switchPortOn, QWidget* parent = nullptr);

    // The keyboard for naming a saved place; it is created after the menu. Until it is
    // attached, "Position\nSpeichern!" stores nothing.
    void attachKeyboard(KeyboardDialog& keyboard);

    // Shows the menu modally with the key and course text of this moment (kept for the
    // whole opening, whatever fixes arrive meanwhile) and returns menuChoice once it has
    // closed.
    int open(const QString& key, const QString& courseText);

    int menuChoice() const { return menuChoice_; }
    // The inputs of the current (or last) opening.
    const QString& key() const { return key_; }
    const QString& courseText() const { return courseText_; }

    // "Position\nSpeichern!": menuChoice 4, the keyboard shown modally; on "OK" with a
    // non-empty text the entry key "=" text "###" course is appended to the places list.
    // The menu stays open.
    void savePosition();
    void goBack();             // "Zurück"
    void chooseOdometer();     // "Kilometer-\nzähler"
    void chooseChart();        // "Fahrten-\nschreiber"
    void chooseMultimedia();   // "Multimedia"
    void chooseSpeedWarning(); // "Tempomat"

signals:
    // A place was added in memory but "orte.rvn" could not be written.
    void placesWriteFailed(const QString& message);

protected:
    // Every opening: menuChoice 3, centred on the screen.
    void showEvent(QShowEvent* event) override;

private:
    void choose(int choice);

    LineList& places_;
    std::function<void()> switchPortOn_;
    KeyboardDialog* keyboard_ = nullptr;
    int menuChoice_ = kNothing;
    QString key_;        // kept for saving, not shown
    QString courseText_; // kept for saving, not shown
};

} // namespace rovan
