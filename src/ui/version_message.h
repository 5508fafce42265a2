#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace rovan {

// The key of the stored notice's scrambling: every character is XORed with it. Applying it
// twice gives the text back, so one function scrambles and unscrambles.
inline constexpr unsigned char kNoticeKey = 0x18;
std::string unscramble(std::string_view stored);

// The maker's notice at the end of the version message's first line, as the program stores
// it: 22 characters, scrambled.
inline constexpr std::string_view kStoredNotice = "wus5k}jnq{}80^j}}oyj}1";

// The maker's short contact address, shown on the about box.
QString makerShortAddress();

// The version message of "&Info", in its 18 pieces: the title ("ROVAN v0.11 " with the year
// notice), the unscrambled maker's notice, two carriage returns (end of the title, an empty
// line), then the maker's seven contact lines (name, street, town, telephone, fax, e-mail,
// web), each followed by a carriage return.
QStringList versionMessagePieces();

// The pieces joined: ten lines separated by carriage returns, the last one empty.
QString versionMessage();

} // namespace rovan
