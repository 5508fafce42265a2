#include "ui/dialogs/place_dialog.h"

#include "nmea/nav_state.h"
#include "files/line_list.h"
#include "places/place_entry.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace rovan {

namespace {

QFont arialBold(int pixels) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// Neither button reacts to Enter: a key press meant for another window must never delete
// a place.
QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    const QRect& geometry) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

} // namespace

PlaceDialog::PlaceDialog(LineList& places, const NavState& nav, QWidget* parent)
    // A title bar without any buttons; always above the instrument window.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      places_(places), nav_(nav) {
    setWindowTitle(QStringLiteral("Aktuelle Position"));
    setFixedSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setGeometry(8, 8, 369, 65);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 16, 353, 49);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(arialBold(27));
    Label1->setTextFormat(Qt::PlainText); // a typed name is shown as typed, never as markup

    Button1 = button(this, "Button1", QStringLiteral("Schließen"), QRect(8, 80, 81, 73));
    Button1->setFont(arialBold(16));
    Button1->setEnabled(false);
    connect(Button1, &QPushButton::clicked, this, &PlaceDialog::Button1Click);

    Button2 = button(this, "Button2", QStringLiteral("Löschen!"), QRect(304, 80, 75, 73));
    connect(Button2, &QPushButton::clicked, this, &PlaceDialog::Button2Click);
}

void PlaceDialog::setCloseEnabled(bool enabled) {
    Button1->setEnabled(enabled);
}

void PlaceDialog::showPlace(const QString& name) {
    if (isVisible())
        raise();
    else
        show();
    Label1->setText(name);
}

void PlaceDialog::Button1Click() {
    done(QDialog::Rejected);
}

void PlaceDialog::Button2Click() {
    if (const std::optional<qsizetype> index =
            findPlace(places_.lines(), QString::fromStdString(nav_.matchedPlaceKey))) {
        const IoResult removed = places_.removeAt(*index);
        if (!removed.ok)
            emit placesWriteFailed(removed.message);
    }
    done(QDialog::Rejected);
}

void PlaceDialog::reject() {
    if (Button1->isEnabled())
        Button1Click();
}

void PlaceDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void PlaceDialog::FormShow() {
    if (!placed_) {
        if (const QScreen* s = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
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
    case PlaceOutcome::Untouched:
        break;
    case PlaceOutcome::NotStored:
        dialog_.setCloseEnabled(true);
        break;
    case PlaceOutcome::Recognised:
        dialog_.setCloseEnabled(false);
        nav.matchedPlaceKey = lookup.key.toStdString();
        dialog_.showPlace(lookup.name);
        break;
    }
    return lookup;
}

} // namespace rovan
