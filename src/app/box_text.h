#pragma once

#include <QString>

namespace rovan {

// The text of an error box, kept to a size a small touch screen can show: a line longer
// than kMaxBoxLineLength characters keeps its beginning and its end with "…" between (a
// path's file name stays readable), and after kMaxBoxLines lines a line "…" ends the text.
// A list line of a megabyte would otherwise make a box far wider and taller than any
// screen, with its button out of reach.
inline constexpr qsizetype kMaxBoxLineLength = 100;
inline constexpr qsizetype kMaxBoxLines = 15;

QString boxText(const QString& text);

} // namespace rovan
