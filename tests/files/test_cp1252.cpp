/*
 * Checks the Windows-1252 conversion: each of the 256 bytes decodes to one character and encodes
 * back to itself, decoding agrees with Qt's own converter where the Qt build has one, each
 * character outside the code page encodes as one '?', and fitsCp1252 tells whether a text encodes
 * without such loss.
 */
#include "files/cp1252.h"
#include "qt_printers.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

using rovan::decodeCp1252;
using rovan::encodeCp1252;
using rovan::fitsCp1252;

namespace {

// All 256 byte values in ascending order, so index b of the decoded text is the character for byte
// b.
QByteArray allBytes() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    return bytes;
}

} // namespace

TEST(Cp1252, EveryByteSurvivesDecodeAndEncode) {
    const QByteArray bytes = allBytes();
    const QString text = decodeCp1252(bytes);
    // One character per byte, with none dropped or made a pair; the next test's index-by-index
    // comparison relies on this.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encodeCp1252(text), bytes);
}

TEST(Cp1252, AgreesWithTheSystemConverterWhereOneExists) {
    QStringDecoder system("windows-1252");
    // A Qt build without this codec yields an invalid decoder, and the test is skipped rather than
    // failed.
    if (!system.isValid())
        GTEST_SKIP() << "Qt built without a windows-1252 converter";
    const QString expected = system.decode(allBytes());
    const QString ours = decodeCp1252(allBytes());
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(ours[b].unicode(), expected[b].unicode()) << "byte 0x" << std::hex << b;
}

TEST(Cp1252, KnownCharacters) {
    EXPECT_EQ(decodeCp1252("\xE4\xF6\xFC\xDF\xA7\x80\x84\x93"), QStringLiteral("äöüß§€„“"));
    EXPECT_EQ(encodeCp1252(QStringLiteral("Höhe €5 – ok")), QByteArray("H\xF6he \x80"
                                                                       "5 \x96 ok"));
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
    // Cyrillic, a CJK ideograph and an emoji (a surrogate pair) each give one '?'.
    EXPECT_EQ(encodeCp1252(QStringLiteral("a\u0436\u65E5\U0001F600b")), QByteArray("a???b"));
    // A lone surrogate is one character too.
    const QChar lone[] = {QChar(u'x'), QChar(0xD800), QChar(u'y')};
    EXPECT_EQ(encodeCp1252(QStringView(lone, 3)), QByteArray("x?y"));
}

TEST(Cp1252, TellsWhetherATextFits) {
    EXPECT_TRUE(fitsCp1252(decodeCp1252(allBytes())));
    EXPECT_TRUE(fitsCp1252(u""));
    for (const char16_t* text : {u"Dvo\u0159\u00E1k", u"\u0436", u"\U0001F600"})
        EXPECT_FALSE(fitsCp1252(text)) << QString::fromUtf16(text).toStdString();
}
