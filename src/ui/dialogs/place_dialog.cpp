/*
 * Shows the name of the stored place the car stands on, and lets the driver delete that place.
 * PlaceWatch runs the recognizer on each fix's position key. On a match it writes the key into
 * nav.matchedPlaceKey before it shows the dialog, and deletePlace later looks that same key up in
 * the shared places list. The close button's enabled state is the shared switch: PlaceWatch turns
 * it off while a stored place is recognised and on once the key is not stored, and reject() reads
 * it.
 */
#include "ui/dialogs/place_dialog.h"

#include "files/line_list.h"
#include "nmea/nav_state.h"
#include "places/place_entry.h"
#include "ui/dialog_kit.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace rovan {

PlaceDialog::PlaceDialog(LineList& places, const NavState& nav, QWidget* parent)
    // A title bar without any buttons; always above the instrument window.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      places_(places), nav_(nav) {
    setWindowTitle(QStringLiteral("Aktuelle Position"));
    setFixedSize(kClientWidth, kClientHeight);
    // Shown without activation, and later only raised, so a fix arriving while the driver works in
    // another window does not take the keyboard focus.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* nameFrame = new QFrame(this);
    nameFrame->setGeometry(8, 8, 369, 65);
    nameFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);

    placeName_ = new QLabel(this);
    placeName_->setGeometry(16, 16, 353, 49);
    placeName_->setAlignment(Qt::AlignCenter);
    placeName_->setFont(arialBold(27));
    placeName_->setTextFormat(Qt::PlainText); // a typed name is shown as typed, never as markup

    // Neither button reacts to Enter: a key press meant for another window must never delete
    // a place.
    closeButton_ = makeButton(this, QStringLiteral("Schließen"), QRect(8, 80, 81, 73));
    closeButton_->setFont(arialBold(16));
    // Starts disabled; the first fix whose key is not stored enables it through setCloseEnabled.
    closeButton_->setEnabled(false);
    connect(closeButton_, &QPushButton::clicked, this, &PlaceDialog::closeDialog);

    QPushButton* deleteButton =
        makeButton(this, QStringLiteral("Löschen!"), QRect(304, 80, 75, 73));
    connect(deleteButton, &QPushButton::clicked, this, &PlaceDialog::deletePlace);
}

void PlaceDialog::setCloseEnabled(bool enabled) {
    closeButton_->setEnabled(enabled);
}

void PlaceDialog::showPlace(const QString& name) {
    if (isVisible())
        raise();
    else
        show();
    placeName_->setText(name);
}

void PlaceDialog::closeDialog() {
    done(QDialog::Rejected);
}

void PlaceDialog::deletePlace() {
    // The key is read at click time, so it is the last one PlaceWatch matched; when findPlace
    // finds no line with it, nothing is removed and the dialog only closes.
    if (const std::optional<qsizetype> index =
            findPlace(places_.lines(), QString::fromStdString(nav_.matchedPlaceKey))) {
        const IoResult removed = places_.removeAt(*index);
        // The line is already gone from memory when the write fails; only the message is passed
        // on.
        if (!removed.ok)
            emit placesWriteFailed(removed.message);
    }
    // Calls done() directly instead of reject(), so deleting closes the dialog even while
    // "Schließen" is disabled.
    done(QDialog::Rejected);
}

void PlaceDialog::reject() {
    if (closeButton_->isEnabled())
        closeDialog();
}

void PlaceDialog::showEvent(QShowEvent* event) {
    // Only shows requested by the program raise the dialog (and centre it the first time);
    // spontaneous ones from the window system are left alone.
    if (!event->spontaneous())
        comeToFront();
    QDialog::showEvent(event);
}

void PlaceDialog::comeToFront() {
    // Centred once; later showings keep the place the driver moved it to.
    if (!placed_) {
        centreOnScreen(*this);
        placed_ = true;
    }
    raise();
}

PlaceWatch::PlaceWatch(const LineList& places, PlaceDialog& dialog)
    : places_(places), dialog_(dialog) {}

PlaceLookup PlaceWatch::rmcHandled(NavState& nav) {
    PlaceLookup lookup =
        recognizer_.recognize(places_.lines(), QString::fromStdString(nav.positionKey));
    switch (lookup.outcome) {
    // Untouched leaves the close button's state from the previous fix as it was.
    case PlaceOutcome::Untouched:
        break;
    case PlaceOutcome::NotStored:
        dialog_.setCloseEnabled(true);
        break;
    case PlaceOutcome::Recognised:
        dialog_.setCloseEnabled(false);
        // Stored before showing, so a "Löschen!" press deletes the place whose name is now on
        // screen.
        nav.matchedPlaceKey = lookup.key.toStdString();
        dialog_.showPlace(lookup.name);
        break;
    }
    return lookup;
}

} // namespace rovan
