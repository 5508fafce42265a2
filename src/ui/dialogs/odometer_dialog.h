#pragma once

#include "trip/day_night.h"
#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace rovan {

class OdometerCounters;
class TripStatistics;

// The odometer window "Kilometerzähler": trip and total figure in large yellow digits
// on navy, the "0" button for the trip, ten buttons that correct the total, "OK"; beside
// them the trip statistics ("Fahrzeit", "Standzeit", "Ø km/h", "max km/h") in yellow
// figures of their own, which "0" resets with the trip, and the button "Fahrtenbuch".
// A view over the counters the decoder advances; it owns no counting rule.
//
// Two views: full (the whole window, opaque) and reduced (cut to a rounded box around
// the trip figure, 30 % transparent). Every showing starts full; a double click or
// double tap on a figure or the background switches; a press there drags the window.
class OdometerDialog : public QDialog {
    Q_OBJECT

public:
    // The total starts at the stored total, the trip at 0; both figures read "0" until the
    // first update.
    OdometerDialog(OdometerCounters& counters, double storedTotalKm, QWidget* parent = nullptr);

    // After the decoder advanced the counters: both figures in the one-decimal format,
    // and in the reduced view the box follows the width of the trip figure. A hidden
    // dialog does this as it is shown.
    void showCounters();
    // The trip statistics shown beside the figures; "0" resets them. Must outlive the dialog.
    void attachStatistics(TripStatistics& statistics);
    // After a fix: the statistics' figures (a hidden dialog does it as it is shown).
    void showStatistics();

    bool fullView() const { return fullView_; }
    // Yellow figures on navy by day, dim amber on black at night.
    void showPalette(Palette palette);

signals:
    // "Fahrtenbuch".
    void journalRequested();

public slots:
    // Escape presses "OK".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Every showing starts in the full view.
    void showFullView();
    // Reduced view: cut to a rectangle with rounded corners (corner ellipse 70 x 70) around
    // the trip figure as it stands, 30 % transparent.
    void showReducedView();
    // Reduced shape, following the trip figure.
    void cutToTripBox();
    // Full shape: the polygon (1, 1), (width, 1), (width, height), (1, height).
    void cutToWholeWindow();
    // "OK": hides the dialog.
    void closeDialog();
    // "0": the trip back to zero.
    void zeroTrip();
    // "+10000" ... "-1": the total corrected by the button's amount.
    void correctTotal(double amountKm);
    // A press on a figure or the background: a double click switches the view, a left press
    // drags the window.
    void backgroundPressed(Qt::MouseButtons buttons, bool doubleClick);

    void updateFigures();
    void updateStatistics();
    // The statistics' captions and figures in the column right of the trip and the total.
    void buildStatistics(const QPalette& figurePalette);
    void setFigure(QLabel* label, const QString& text);
    QString figure(double km) const;

    OdometerCounters& counters_;
    bool fullView_ = true;
    bool figuresBehind_ = false; // the counters advanced while the dialog was hidden
    QRect boxMaskedTo_; // the trip figure's place when the window was cut to its box; empty: not
    std::string decimalSeparator_;
    QLabel* tripFigure_ = nullptr;
    QLabel* totalFigure_ = nullptr;
    QPushButton* okButton_ = nullptr;
    TripStatistics* statistics_ = nullptr;
    bool statisticsBehind_ = false;
    // "Fahrzeit", "Standzeit", "Ø km/h", "max km/h": caption and figure.
    QList<QLabel*> statisticCaptions_;
    QList<QLabel*> statisticFigures_;
};

} // namespace rovan
