#pragma once

#include "trip/day_night.h"
#include "ui/about_fade.h"
#include "ui/about_font.h"

#include <QRegion>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

namespace rovan {

// The about box's outline: the union of five ellipses in window pixels.
QRegion aboutBoxShape();

// The about box: the maker's service name in a display font on a small navy cloud, which
// fades in and out by itself over about 5 seconds. It stays above every window without ever
// taking the focus from the one in use. While it is on screen the program cannot be ended
// through "&Beenden": it reports that through quitEnabledChanged().
//
// Create it once at start-up (it writes and registers its font) and keep it to the end (its
// destruction unregisters the font and removes the file).
class AboutBox : public QWidget {
    Q_OBJECT

public:
    // Hidden and fully transparent; the font file goes to `fontDirectory`.
    explicit AboutBox(const QString& fontDirectory, QWidget* parent = nullptr);
    ~AboutBox() override;

    // Shows the box, centred on the screen, and starts a fade. While the box is on screen,
    // a further call does nothing: the running fade goes on.
    void showBox();

    // Navy and yellow by day, black and dim amber at night.
    void showPalette(Palette palette);

    const AboutFade& fade() const { return fade_; }
    const AboutFont& aboutFont() const { return font_; }

signals:
    // false when the box appears, true when it has gone again: the enabled state for the main
    // window's "&Beenden".
    void quitEnabledChanged(bool enabled);

public slots:
    // Every 50 ms while the box is shown: one fade step, and above every window again.
    void fadeStep();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void beginFade();
    void endFade();

    AboutFade fade_;
    AboutFont font_;
    QLabel* serviceName_ = nullptr;
    QLabel* shortAddress_ = nullptr;
    QTimer* fadeTimer_ = nullptr;
};

} // namespace rovan
