#pragma once

#include "places/place_lookup.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace rovan {

class LineList;
struct NavState;

// The current-position dialog "Aktuelle Position": the name of the stored place the car
// stands on, "Schließen" and "Löschen!". Not modal, above the instrument, never taking the
// focus from the window the driver uses. It has no close box: while the car stands on a
// stored place "Schließen" is disabled and the dialog stays; "Löschen!" always works.
class PlaceDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 384;
    static constexpr int kClientHeight = 160;

    // `places` is the main window's places list; "Löschen!" deletes the place named by
    // `nav.matchedPlaceKey`. Both must outlive the dialog.
    PlaceDialog(LineList& places, const NavState& nav, QWidget* parent = nullptr);

    // The per-fix steps: "Schließen" usable or not; the dialog shown (raised again when it
    // is already on screen) with the place name.
    void setCloseEnabled(bool enabled);
    void showPlace(const QString& name);

    // "Schließen": closes the dialog.
    void closeDialog();
    // "Löschen!": deletes the first line with matchedPlaceKey and closes the dialog. When no
    // line carries that key any more, it only closes.
    void deletePlace();

    // Escape and the window manager's close request act as "Schließen", so they too leave
    // the dialog up while "Schließen" is disabled.
    void reject() override;

signals:
    // The list changed in memory but "orte.rvn" could not be written.
    void placesWriteFailed(const QString& message);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // On top of the other windows without taking the focus; centred at its first showing.
    void comeToFront();

    LineList& places_;
    const NavState& nav_;
    bool placed_ = false;
    QLabel* placeName_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

// The place lookup of every RMC fix, driving the current-position dialog. The main
// window's rmcHandled hook calls it after the position key has been rebuilt.
class PlaceWatch {
public:
    // Both must outlive the watch.
    PlaceWatch(const LineList& places, PlaceDialog& dialog);

    // Looks nav.positionKey up in the places list:
    //   - empty list or "0-0": the dialog is left exactly as it is;
    //   - not stored: "Schließen" enabled, nothing else;
    //   - a stored place: "Schließen" disabled, nav.matchedPlaceKey set to the key, the
    //     dialog shown (again) with the place name.
    // Returns what the lookup found.
    PlaceLookup rmcHandled(NavState& nav);

private:
    const LineList& places_;
    PlaceDialog& dialog_;
    PlaceRecognizer recognizer_;
};

} // namespace rovan
