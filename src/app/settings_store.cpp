#include "app/settings_store.h"

#include "link/baud_rates.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace rovan {

namespace {

const QString kOrganisation = QStringLiteral("Quendel");
const QString kApplication = QStringLiteral("rovan");
const QString kGroup = QStringLiteral("1.0");

// How a value is kept in the file. Integers and booleans are written as decimal
// integers (a boolean as 0 or 1, read as true when not 0); "KmGes" as 8 raw bytes, the
// little-endian IEEE double, as the registry kept it. A default that depends on the user's
// folders is asked for when it is needed.
template <class T> struct Field {
    T Settings::*member;
    T fallback;
    T (*fallbackOf)() = nullptr;

    T defaultValue() const { return fallbackOf != nullptr ? fallbackOf() : fallback; }
};
using AnyField = std::variant<Field<int>, Field<bool>, Field<double>, Field<QString>>;

enum class Block { Window, Tempo, Baud, Recording };

// "Last" of a first start: the multimedia dialog opens in the user's music folder, or in
// the home folder when there is none.
QString defaultMediaFolder() {
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QDir(music).exists())
        return music;
    return QDir::homePath();
}

struct Entry {
    const char* key;
    Block block;
    AnyField field;
};

// Every stored value, in reading order, with its default.
const Entry kEntries[] = {
    {"Left", Block::Window, Field<int>{&Settings::left, 50}},
    {"Top", Block::Window, Field<int>{&Settings::top, 10}},
    {"Trans", Block::Window, Field<int>{&Settings::transparencyPercent, 15}},
    {"Com", Block::Window, Field<QString>{&Settings::comPort, QStringLiteral("Com5")}},
    {"Hoehenring", Block::Window, Field<bool>{&Settings::altitudeRing, false}},
    {"Kompass", Block::Window, Field<bool>{&Settings::rotatingCompass, true}},
    {"KmGes", Block::Window, Field<double>{&Settings::storedTotalKm, 0.0}},
    {"Last", Block::Window, Field<QString>{&Settings::lastMediaFile, {}, &defaultMediaFolder}},
    {"Endlos", Block::Window, Field<bool>{&Settings::loopPlaylist, false}},
    {"Lastposi", Block::Window, Field<QString>{&Settings::resumePosition, QStringLiteral("0")}},
    {"Tempo", Block::Tempo, Field<int>{&Settings::tempoLimit, 100}},
    {"IsTempo", Block::Tempo, Field<bool>{&Settings::tempoOn, false}},
    {"Baud", Block::Baud, Field<int>{&Settings::baudRate, 4800}},
    {"Aufzeichnen", Block::Recording, Field<bool>{&Settings::recording, false}},
};

constexpr qsizetype kDoubleBytes = 8;

// An integer stored as text (as the INI format keeps it) or as a number.
std::optional<int> readInt(const QVariant& v) {
    bool ok = false;
    int n = 0;
    switch (v.typeId()) {
    case QMetaType::QString:
        n = v.toString().toInt(&ok);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        n = v.toInt(&ok);
        ok = ok && v.toLongLong() == n;
        break;
    default:
        break;
    }
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<double> readDouble(const QVariant& v) {
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray bytes = v.toByteArray();
    if (bytes.size() != kDoubleBytes)
        return std::nullopt;
    const auto bits = qFromLittleEndian<quint64>(bytes.constData());
    const auto value = std::bit_cast<double>(bits);
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

QByteArray doubleBytes(double value) {
    QByteArray bytes(kDoubleBytes, Qt::Uninitialized);
    qToLittleEndian(std::bit_cast<quint64>(value), bytes.data());
    return bytes;
}

// Reads one value into `s`; false when it is missing or of another type.
bool readEntry(const QSettings& store, const Entry& e, Settings& s) {
    const QVariant v = store.value(QLatin1String(e.key));
    if (!v.isValid())
        return false;
    return std::visit(
        [&](const auto& f) {
            using T = std::remove_cvref_t<decltype(f.fallback)>;
            if constexpr (std::is_same_v<T, QString>) {
                if (v.typeId() != QMetaType::QString)
                    return false;
                s.*f.member = v.toString();
            } else if constexpr (std::is_same_v<T, double>) {
                const auto d = readDouble(v);
                if (!d)
                    return false;
                s.*f.member = *d;
            } else {
                const auto n = readInt(v);
                if (!n)
                    return false;
                s.*f.member = static_cast<T>(*n); // a boolean: true when not 0
            }
            return true;
        },
        e.field);
}

QVariant storedValue(const Entry& e, const Settings& s) {
    return std::visit(
        [&](const auto& f) -> QVariant {
            using T = std::remove_cvref_t<decltype(f.fallback)>;
            if constexpr (std::is_same_v<T, double>)
                return doubleBytes(s.*f.member);
            else if constexpr (std::is_same_v<T, bool>)
                return int(s.*f.member ? 1 : 0);
            else
                return s.*f.member;
        },
        e.field);
}

void applyDefaults(Block block, Settings& s) {
    for (const Entry& e : kEntries) {
        if (e.block == block)
            std::visit([&](const auto& f) { s.*f.member = f.defaultValue(); }, e.field);
    }
}

void readBlock(const QString& fileName, Block block, Settings& s) {
    // A fresh access per block, as each block is its own all-or-nothing read.
    QSettings store(fileName, QSettings::IniFormat);
    store.beginGroup(kGroup);
    for (const Entry& e : kEntries) {
        if (e.block == block && !readEntry(store, e, s)) {
            applyDefaults(block, s);
            return;
        }
    }
}

} // namespace

Settings defaultSettings() {
    Settings s;
    applyDefaults(Block::Window, s);
    applyDefaults(Block::Tempo, s);
    applyDefaults(Block::Baud, s);
    applyDefaults(Block::Recording, s);
    return s;
}

SettingsStore::SettingsStore()
    : fileName_(QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication)
                    .fileName()) {}

SettingsStore::SettingsStore(QString iniPath) : fileName_(std::move(iniPath)) {}

Settings SettingsStore::load() const {
    Settings s;
    readBlock(fileName_, Block::Window, s);
    readBlock(fileName_, Block::Tempo, s);
    readBlock(fileName_, Block::Baud, s);
    readBlock(fileName_, Block::Recording, s);
    if (!isOfferedBaudRate(s.baudRate))
        applyDefaults(Block::Baud, s);
    // Only the upper bound is the window's rule; a negative percentage would ask for an
    // alpha above 255, so it is read as opaque.
    s.transparencyPercent = std::clamp(s.transparencyPercent, 0, kMaxTransparencyPercent);
    s.comPort.truncate(kMaxPortNameLength);
    return s;
}

IoResult SettingsStore::save(const Settings& settings) const {
    QSettings store(fileName_, QSettings::IniFormat);
    store.beginGroup(kGroup);
    for (const Entry& e : kEntries)
        store.setValue(QLatin1String(e.key), storedValue(e, settings));
    store.endGroup();
    store.sync();
    if (store.status() == QSettings::NoError)
        return IoResult::success();
    return IoResult::failure(
        QStringLiteral("Die Einstellungen konnten nicht in %1 gespeichert werden.")
            .arg(QFileInfo(fileName_).absoluteFilePath()));
}

} // namespace rovan
