#include "files/list_text.h"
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
        // Some programs write CR CR LF (a CR LF text written again in text mode).
        {"CR CR LF is one line end", "a\r\r\nb\r\r\n", {"a", "b"}, "a\r\nb\r\n"},
        {"CR CR without LF is two line ends", "a\r\rb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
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

// Bytes after the byte-order mark that are not well-formed UTF-8 (a Linux file name in
// another code page, a cut sequence) come back byte for byte at the rewrite, not as
// EF BF BD, and the well-formed characters around them read as they are.
TEST(ListText, BrokenUtf8ComesBackByteForByte) {
    struct Row {
        const char* legend;
        QByteArray file;
        QString firstLine; // where it can be said: the well-formed part as read
    };
    const Row rows[] = {
        {"Latin-1 byte among UTF-8", "\xEF\xBB\xBF/musik/Caf\xE9 \xC5\x99.mp3\r\n",
         QStringLiteral("/musik/Caf") + QChar(0xDCE9) + QStringLiteral(" ř.mp3")},
        {"lone continuation bytes", "\xEF\xBB\xBF\x80\xBFx\r\n",
         QString(QChar(0xDC80)) + QChar(0xDCBF) + QStringLiteral("x")},
        {"sequence cut by the line end", "\xEF\xBB\xBF\xC3\r\n\xE2\x82\r\n\xF0\x9F\x98\r\n", {}},
        {"overlong forms", "\xEF\xBB\xBF\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF\r\n", {}},
        {"encoded surrogates (CESU-8)", "\xEF\xBB\xBF\xED\xA0\xBD\xED\xB8\x80\r\n", {}},
        {"above U+10FFFF and never-used bytes", "\xEF\xBB\xBF\xF4\x90\x80\x80\xF5\xFE\xFF\r\n", {}},
        {"four-byte character next to a broken one", "\xEF\xBB\xBF\xF0\x9F\x98\x80\xF0\x9F\x98\r\n",
         QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0xDCF0) + QChar(0xDC9F) + QChar(0xDC98)},
        {"last line without line end", "\xEF\xBB\xBFok\r\n\xFF", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        const QStringList lines = parseListText(r.file);
        ASSERT_FALSE(lines.isEmpty());
        if (!r.firstLine.isNull()) {
            EXPECT_EQ(lines.first(), r.firstLine);
        }
        const QByteArray rewritten = listText(lines);
        EXPECT_FALSE(rewritten.contains("\xEF\xBF\xBD"));
        EXPECT_EQ(rewritten, r.file.endsWith("\r\n") ? r.file : r.file + "\r\n");
    }

    // A line added later in UTF-8 leaves the kept bytes of the others as they were.
    QStringList lines = parseListText("\xEF\xBB\xBF/musik/Caf\xE9.mp3\r\n");
    lines << QStringLiteral("/musik/Dvořák.wav");
    EXPECT_EQ(listText(lines),
              QByteArray("\xEF\xBB\xBF/musik/Caf\xE9.mp3\r\n/musik/Dvo\xC5\x99\xC3\xA1k.wav\r\n"));
}
