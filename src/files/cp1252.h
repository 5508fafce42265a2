#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace rovan {

// Windows-1252 ("ANSI" on a German or Western European Windows), the code page of the
// list files. Written out as a table instead of going through ICU, so that every build
// converts the same way and a file survives a load and a save byte for byte.
//
// Decoding maps every byte to one character. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control characters of the same
// value, so they come back unchanged when encoded.
QString decodeCp1252(QByteArrayView bytes);

// Encoding maps each character back; a character the code page cannot hold (a Linux file
// name with Cyrillic letters, say) becomes '?', once per code point.
QByteArray encodeCp1252(QStringView text);

// Whether every character of `text` has a byte in the code page.
bool fitsCp1252(QStringView text);

} // namespace rovan
