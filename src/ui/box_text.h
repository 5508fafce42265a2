#pragma once

#include <QString>

namespace rovan {

// The text of an error box, kept to a size a small touch screen can show. A line longer
// than kMaxBoxLineLength characters is wrapped: after a space (which is dropped) or after a
// path separator, so that words and path parts stay whole; only a word longer than a whole
// line is broken inside. The box then shows at most kMaxBoxLines lines: when the wrapped
// text is longer, the longest paragraph loses lines from its middle (a line "…" stands for
// them), keeping a few lines of its beginning and of its end, where the file name and the
// reason are. Text
// made of more short lines than that keeps its first lines and ends with a line "…". A list
// line of a megabyte would otherwise make a box far wider and taller than any screen, with
// its button out of reach.
inline constexpr qsizetype kMaxBoxLineLength = 100;
inline constexpr qsizetype kMaxBoxLines = 15;

QString boxText(const QString& text);

// The same message for standard error, whole: each paragraph (paragraphs are separated by
// an empty line) one line beginning with "rovan: ", its line breaks turned into spaces.
QString logText(const QString& text);

} // namespace rovan
