#pragma once

#include "trip/day_night.h"

#include <QColor>
#include <QPalette>

class QWidget;

namespace rovan {

// The night palette's colours, one table for every window: backgrounds black or nearly so,
// figures in a dim amber, the red and the lines in dim tones, so that nothing on the screen
// dazzles a driver whose eyes are used to the dark road. Every figure colour keeps at least
// 3:1 contrast against the backgrounds it is drawn on, and none is brighter than a quarter of
// the day face's yellow.
namespace night {
inline const QColor kBackground(0, 0, 0);   // the dial, the chart, the about box, the odometer
inline const QColor kWindow(24, 24, 24);    // dialogs and the instrument window's edge
inline const QColor kButton(40, 40, 40);    // buttons, the empty part of the altitude ring
inline const QColor kFigures(200, 90, 0);   // figures and texts: day's yellow and black
inline const QColor kRed(215, 0, 0);        // day's red
inline const QColor kMarks(20, 120, 20);    // day's green hour marks
inline const QColor kLines(110, 110, 110);  // day's white lines and the limit sign's disc
inline const QColor kHands(100, 100, 100);  // day's silver clock hands
inline const QColor kStale(95, 95, 95);     // values of a receiver without a fix
inline const QColor kBlue(60, 100, 220);    // the chart's speed
inline const QColor kRingFilled(120, 0, 0); // the altitude ring, darker than the figures
inline const QColor kHighlight(70, 25, 0);  // a chosen row or button
} // namespace night

// The relative luminance of a colour as displays show it (sRGB; 0 black ... 1 white), and
// the contrast ratio of two colours (1 ... 21) as accessibility guidelines reckon it.
double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);

// The palette of the standard widgets (buttons, lists, labels, menus, message boxes) at night.
QPalette nightWidgetPalette();

// Sets one colour of a widget's own palette; its other colours keep following the
// application's.
void setOwnColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour);

// Sets the application's palette: the night one, or again the one it had before the first
// switch to night. Windows with colours of their own follow through their showPalette().
void showApplicationPalette(Palette palette);

} // namespace rovan
