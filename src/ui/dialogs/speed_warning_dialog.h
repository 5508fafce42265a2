#pragma once

#include <QDialog>
#include <QWidget>

class QPushButton;

namespace rovan {

// The speed-limit sign of the dialog: a white disc, a red ring, the limit in large black
// digits. Shows the limit it was last given.
class TempoSignBox : public QWidget {
public:
    explicit TempoSignBox(QWidget* parent = nullptr);

    void setLimit(int tempoLimit);
    int limit() const { return limit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int limit_ = 0;
};

// The speed-warning dialog "Tempomat": the limit sign, "<" and ">" to change the limit by
// 10 km/h, a latching toggle that switches the warning on and off, and "OK", which closes
// it. Not modal: the instrument keeps running behind it.
//
// The limit and the on/off state are the main window's; the dialog edits a copy that the
// window hands over before showing it (setTempo), and reports every change at once
// (tempoChanged), so the instrument shows it at its next redraw. Closing the dialog, by "OK"
// or otherwise, keeps what was changed.
//
// Controls carry their design names as object names ("PaintBox2", "SpeedButton1",
// "SpeedButton2", "SpeedButton3", "OKBtn").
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

signals:
    // After "<", ">" or the toggle changed a value.
    void tempoChanged(int tempoLimit, bool tempoOn);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Centred on the screen, toggle caption and state from tempoOn.
    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void ChangeButton();
    void PaintBox2Paint();
    void OKBtnClick();
    void changeLimit(int tempoLimit);

    int tempoLimit_ = 100;
    bool tempoOn_ = false;
    TempoSignBox* PaintBox2 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* OKBtn = nullptr;
};

} // namespace rovan
