#pragma once

#include "trip/day_night.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QPushButton;

namespace rovan {

// The speed-limit sign of the dialog: a white disc, a red ring, the limit in large black
// digits. Shows the limit it was last given.
class SpeedLimitSignView : public QWidget {
public:
    explicit SpeedLimitSignView(QWidget* parent = nullptr);

    void setLimit(int tempoLimit);
    int limit() const { return limit_; }
    // White disc and red ring by day, both dimmed at night.
    void showPalette(Palette palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int limit_ = 0;
    Palette palette_ = Palette::Day;
};

// The speed-warning dialog "Tempomat": the limit sign, "<" and ">" to change the limit by
// 10 km/h, a latching toggle that switches the warning on and off, "OK", which closes it,
// and below them the speedometer match ("Tachoabgleich"): "-" and "+" change it by 1 %
// between -10 % and +10 %, its value shown between them ("+3 %"). Not modal: the instrument
// keeps running behind it.
//
// The limit, the on/off state and the match are the main window's; the dialog edits a copy
// that the window hands over before showing it (setTempo, setSpeedoPercent), and reports
// every change at once (tempoChanged, speedoChanged), so the instrument shows it at its next
// redraw. Closing the dialog, by "OK" or otherwise, keeps what was changed.
class SpeedWarningDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 438;
    static constexpr int kClientHeight = 375;

    explicit SpeedWarningDialog(QWidget* parent = nullptr);

    // The values to edit; the toggle and the sign follow at once.
    void setTempo(int tempoLimit, bool tempoOn);
    int tempoLimit() const { return tempoLimit_; }
    bool tempoOn() const { return tempoOn_; }
    // The speedometer match in percent; the value label follows at once.
    void setSpeedoPercent(int percent);
    int speedoPercent() const { return speedoPercent_; }

    // The sign in the palette's colours; the rest follows the application's palette.
    void showPalette(Palette palette) { sign_->showPalette(palette); }

    // The sign as shown.
    const SpeedLimitSignView& sign() const { return *sign_; }

signals:
    // After "<", ">" or the toggle changed a value.
    void tempoChanged(int tempoLimit, bool tempoOn);
    // After "-" or "+" changed the speedometer match.
    void speedoChanged(int percent);

protected:
    // Every showing: centred on the screen, the toggle's caption and state from tempoOn.
    void showEvent(QShowEvent* event) override;

private:
    // "<" and ">".
    void lowerLimit();
    void raiseLimit();
    // The latching toggle.
    void toggleWarning();
    void showWarningState();
    void showLimit();
    // "OK".
    void closeDialog();
    void changeLimit(int tempoLimit);
    // "-" and "+" of the speedometer match.
    void changeSpeedo(int percent);

    int tempoLimit_ = 100;
    bool tempoOn_ = false;
    int speedoPercent_ = 0;
    SpeedLimitSignView* sign_ = nullptr;
    QPushButton* warningToggle_ = nullptr;
    QLabel* speedoValue_ = nullptr;
};

} // namespace rovan
