#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

namespace rovan {

// The text of "orte.rvn" and "liste.txt": one entry per line, each line followed by CR LF,
// no trailer. The lines are in Windows-1252 when every one of them can be; otherwise (a
// file name such as "Dvořák.wav") the whole file is UTF-8 beginning with a byte-order
// mark, so no character becomes "?". A file that begins with that mark is read as UTF-8,
// any other as Windows-1252, so files made on Windows read byte for byte as before. Bytes
// after the mark that are not well-formed UTF-8 are kept as they are and written back
// unchanged.
//
// Reading: a line ends at CR LF (any number of CR before the LF: CR CR LF is one line
// end), at a CR without a LF after it, or at a lone LF. Blank lines are entries
// (they stay in the list and are written back). The line end after the last line does
// not start another entry, and a last line without one is still a whole entry.
//
// Writing puts CR LF after every line. So a file in this format (every line ended by
// CR LF) reads and writes back byte for byte; a hand-made file whose last line lacks its
// line end, or that uses lone CR or LF, gets CR LF everywhere at its first rewrite (and a
// line appended later never runs into the last one).
QStringList parseListText(QByteArrayView bytes);
QByteArray listText(const QStringList& lines);

} // namespace rovan
