#pragma once

#include "trip/day_night.h"

#include <QDialog>
#include <QWidget>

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
// 10 km/h, a latching toggle that switches the warning on and off, and "OK", which closes
// it. Not modal: the instrument keeps running behind it.
//
// The limit and the on/off state are the main window's; the dialog edits a copy that the
// window hands over before showing it (setTempo), and reports every change at once
// (tempoChanged), so the instrument shows it at its next redraw. Closing the dialog, by "OK"
// or otherwise, keeps what was changed.
class SpeedWarningDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 438;
    static constexpr int kClientHeight = 278;

    explicit SpeedWarningDialog(QWidget* parent = nullptr);

    // The values to edit; the toggle and the sign follow at once.
    void setTempo(int tempoLimit, bool tempoOn);
    int tempoLimit() const { return tempoLimit_; }
    bool tempoOn() const { return tempoOn_; }

    // The sign in the palette's colours; the rest follows the application's palette.
    void showPalette(Palette palette) { sign_->showPalette(palette); }

    // The sign as shown.
    const SpeedLimitSignView& sign() const { return *sign_; }

signals:
    // After "<", ">" or the toggle changed a value.
    void tempoChanged(int tempoLimit, bool tempoOn);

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

    int tempoLimit_ = 100;
    bool tempoOn_ = false;
    SpeedLimitSignView* sign_ = nullptr;
    QPushButton* warningToggle_ = nullptr;
};

} // namespace rovan
