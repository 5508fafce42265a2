#include "ui/version_message.h"

#include <array>

namespace rovan {

namespace {

const QString kCarriageReturn(QChar(13));

// Placeholders under the reserved ".example" domain and with numbers no one can dial: the
// maker's details are not public.
constexpr std::array<const char*, 7> kContactLines{
    "omk-service",                  // name
    "Musterstra\u00dfe 1",          // street
    "00000 Musterstadt",            // postcode and town
    "Tel. 0000 000000",             // telephone
    "Fax 0000 000001",              // fax
    "E-Mail: info@omk.example",     // e-mail
    "Web: http://www.omk.example/", // web
};

} // namespace

std::string unscramble(std::string_view stored) {
    std::string text(stored);
    for (char& c : text) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kNoticeKey);
    }
    return text;
}

QString makerShortAddress() {
    return QStringLiteral("omk.example");
}

QStringList versionMessagePieces() {
    QStringList pieces{
        QStringLiteral("ROVAN v0.11 \u00a9 2006 "),
        QString::fromLatin1(unscramble(kStoredNotice)),
        kCarriageReturn,
        kCarriageReturn,
    };
    for (const char* line : kContactLines) {
        pieces << QString::fromUtf8(line) << kCarriageReturn;
    }
    return pieces;
}

QString versionMessage() {
    return versionMessagePieces().join(QString());
}

} // namespace rovan
