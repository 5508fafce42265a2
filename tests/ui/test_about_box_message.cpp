/*
 * Checks the version message and its notice. The message is built from 18 pieces that join into
 * it, and its lines end in carriage returns alone. The notice closes the first line and is kept in
 * kStoredNotice XORed with 0x18, which unscramble() reverses.
 */
#include "ui/version_message.h"
#include "qt_printers.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const QChar kCarriageReturn(13);

TEST(VersionMessage, EighteenPiecesMakeTenLines) {
    const QStringList pieces = rovan::versionMessagePieces();
    EXPECT_EQ(pieces.size(), 18);
    const QString message = rovan::versionMessage();
    EXPECT_EQ(pieces.join(QString()), message);
    EXPECT_FALSE(message.contains(QChar(10))); // lines end in a carriage return alone

    const QStringList lines = message.split(kCarriageReturn);
    // Nine carriage returns make ten parts, and the message ends in one, so the tenth part is
    // empty.
    ASSERT_EQ(lines.size(), 10) << ::testing::PrintToString(lines);
    const QString notice = QString::fromLatin1(rovan::unscramble(rovan::kStoredNotice));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ROVAN v0.11 "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QLatin1Char(' ') + notice)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].isEmpty());
    for (int contact = 2; contact <= 8; ++contact) {
        EXPECT_FALSE(lines[contact].trimmed().isEmpty()) << contact;
    }
    EXPECT_TRUE(lines[9].isEmpty()); // after the final carriage return
}

TEST(VersionMessage, NoticeIsStoredScrambled) {
    ASSERT_EQ(rovan::kStoredNotice.size(), 22u);
    const std::string notice = rovan::unscramble(rovan::kStoredNotice);
    EXPECT_EQ(notice, "omk-service (Freeware)");
    EXPECT_EQ(notice.find("omk"), 0u);
    // The plain text must not appear anywhere in the stored form.
    EXPECT_EQ(rovan::kStoredNotice.find("omk"), std::string_view::npos);
}

TEST(VersionMessage, ScramblingIsAnXorWith0x18) {
    struct Case {
        char plain;
        char stored;
    };
    // XOR with 0x18 maps each byte both ways, e.g. 'o' (0x6F) gives 'w' (0x77) and back. The bytes
    // above 0x7F check that the result does not depend on whether char is signed.
    const Case cases[] = {{'o', 'w'},     {' ', '8'},       {'\0', '\x18'},
                          {'\x18', '\0'}, {'\xe4', '\xfc'}, {'\xff', '\xe7'}};
    for (const Case& c : cases) {
        EXPECT_EQ(rovan::unscramble(std::string(1, c.stored)), std::string(1, c.plain))
            << int(static_cast<unsigned char>(c.stored));
        EXPECT_EQ(rovan::unscramble(std::string(1, c.plain)), std::string(1, c.stored));
    }
    std::string all;
    for (int code = 0; code < 256; ++code) {
        all.push_back(static_cast<char>(code));
    }
    // Applying it twice must give back each of the 256 byte values, so the same function also
    // scrambles.
    EXPECT_EQ(rovan::unscramble(rovan::unscramble(all)), all);
}

} // namespace
