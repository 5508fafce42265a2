#include "places/list_text.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

using rovan::listText;
using rovan::parseListText;

// How the text of a list file is read, and what a rewrite of those lines gives.
TEST(ListText, LinesAndRewrite) {
    struct Row {
        const char* legend;
        QByteArray file;
        QStringList lines;
        QByteArray rewritten;
    };
    const Row rows[] = {
        {"empty file", "", {}, ""},
        {"one line", "a=b\r\n", {"a=b"}, "a=b\r\n"},
        {"blank line inside", "a\r\n\r\nb\r\n", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
        {"blank lines at the end", "a\r\n\r\n\r\n", {"a", "", ""}, "a\r\n\r\n\r\n"},
        {"only a line end", "\r\n", {""}, "\r\n"},
        {"last line without line end", "a\r\nb", {"a", "b"}, "a\r\nb\r\n"},
        {"lone LF", "a\nb\n", {"a", "b"}, "a\r\nb\r\n"},
        {"lone CR", "a\rb\r", {"a", "b"}, "a\r\nb\r\n"},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
        {"NUL is an ordinary character",
         QByteArray("a\0b\r\n", 5),
         {QString("a") + QChar(0) + "b"},
         QByteArray("a\0b\r\n", 5)},
        {"1252 umlaut",
         "K=M\xFC"
         "ller\r\n",
         {QStringLiteral("K=Müller")},
         "K=M\xFC"
         "ller\r\n"},
        // A line that Windows-1252 cannot hold: the whole file in UTF-8 after a byte-order
        // mark, every line of it.
        {"UTF-8 with byte-order mark",
         "\xEF\xBB\xBF"
         "Dvo\xC5\x99\xC3\xA1k.wav\r\nM\xC3\xBC"
         "ller.mp3\r\n",
         {QStringLiteral("Dvořák.wav"), QStringLiteral("Müller.mp3")},
         "\xEF\xBB\xBF"
         "Dvo\xC5\x99\xC3\xA1k.wav\r\nM\xC3\xBC"
         "ller.mp3\r\n"},
        // Once every line fits again, the file goes back to Windows-1252.
        {"UTF-8 whose lines all fit Windows-1252",
         "\xEF\xBB\xBFM\xC3\xBC"
         "ller.mp3\r\n",
         {QStringLiteral("Müller.mp3")},
         "M\xFC"
         "ller.mp3\r\n"},
        {"byte-order mark alone", "\xEF\xBB\xBF", {}, ""},
        // Without the mark, UTF-8 bytes are Windows-1252 characters, as on Windows.
        {"UTF-8 without the mark",
         "M\xC3\xBC"
         "ller\r\n",
         {QStringLiteral("MÃ¼ller")},
         "M\xC3\xBC"
         "ller\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        const QStringList lines = parseListText(r.file);
        EXPECT_EQ(lines, r.lines);
        EXPECT_EQ(listText(lines), r.rewritten);
    }
}
