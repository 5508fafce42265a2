#include "settings/settings_store.h"

#include "settings/lock_file.h"
#include "settings/settings_file_write.h"
#include "serial/baud_rates.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdio.h>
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

// The two blocks read all or nothing, the total, read on its own so that no other value
// can reset it, and the values added later, each on its own.
enum class Block {
    Window,
    Tempo,
    Total,
    Baud,
    Recording,
    Night,
    Palette,
    Mirror,
    Speedo,
    MovingTime,
    StoppedTime,
    MovingKm,
    MaxSpeed
};
constexpr Block kBlocks[] = {
    Block::Window,      Block::Tempo,    Block::Total,   Block::Baud,   Block::Recording,
    Block::Night,       Block::Palette,  Block::Mirror,  Block::Speedo, Block::MovingTime,
    Block::StoppedTime, Block::MovingKm, Block::MaxSpeed};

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
    {"KmGes", Block::Total, Field<double>{&Settings::storedTotalKm, 0.0}},
    {"Last", Block::Window, Field<QString>{&Settings::lastMediaFile, {}, &defaultMediaFolder}},
    {"Endlos", Block::Window, Field<bool>{&Settings::loopPlaylist, false}},
    {"Lastposi", Block::Window, Field<QString>{&Settings::resumePosition, QStringLiteral("0")}},
    {"Tempo", Block::Tempo, Field<int>{&Settings::tempoLimit, 100}},
    {"IsTempo", Block::Tempo, Field<bool>{&Settings::tempoOn, false}},
    {"Baud", Block::Baud, Field<int>{&Settings::baudRate, 4800}},
    {"Aufzeichnen", Block::Recording, Field<bool>{&Settings::recording, false}},
    {"Nacht", Block::Night, Field<int>{&Settings::nightMode, 0}},
    {"Nachtpalette", Block::Palette, Field<bool>{&Settings::nightPalette, false}},
    {"Spiegel", Block::Mirror, Field<int>{&Settings::mirror, 0}},
    {"Tacho", Block::Speedo, Field<int>{&Settings::speedoPercent, 0}},
    {"Fahrzeit", Block::MovingTime, Field<int>{&Settings::movingSeconds, 0}},
    {"Standzeit", Block::StoppedTime, Field<int>{&Settings::stoppedSeconds, 0}},
    {"FahrKm", Block::MovingKm, Field<double>{&Settings::movingKm, 0.0}},
    {"MaxKmh", Block::MaxSpeed, Field<double>{&Settings::maxKmh, 0.0}},
};

// The choices of "Nacht" and "Spiegel", and the range of "Tacho".
constexpr int kLastChoice = 2;
constexpr int kSpeedoLimit = 10;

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
    if (v.typeId() == QMetaType::QString) {
        // Written by hand as a decimal text ("1234.5").
        bool ok = false;
        const double value = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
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

// The value as the file keeps it, and as it reads back: integers are decimal text.
QVariant storedValue(const Entry& e, const Settings& s) {
    return std::visit(
        [&](const auto& f) -> QVariant {
            using T = std::remove_cvref_t<decltype(f.fallback)>;
            if constexpr (std::is_same_v<T, double>)
                return doubleBytes(s.*f.member);
            else if constexpr (std::is_same_v<T, bool>)
                return QString::number(s.*f.member ? 1 : 0);
            else if constexpr (std::is_same_v<T, int>)
                return QString::number(s.*f.member);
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

// False when a value was missing or unreadable and the block got its defaults.
bool readBlock(const QString& fileName, Block block, Settings& s) {
    // A fresh access per block, as each block is its own all-or-nothing read.
    QSettings store(fileName, QSettings::IniFormat);
    store.beginGroup(kGroup);
    for (const Entry& e : kEntries) {
        if (e.block == block && !readEntry(store, e, s)) {
            applyDefaults(block, s);
            return false;
        }
    }
    return true;
}

QString absolute(const QString& fileName) {
    return QFileInfo(fileName).absoluteFilePath();
}

// A file whose total cannot be read is kept as it is, beside it, before the next write
// replaces it; an earlier copy is not overwritten (it is the older and likely the more
// valuable one).
void keepUnreadableFile(const QString& fileName) {
    const QString copy = fileName + QStringLiteral(".bad");
    const QByteArray shown = absolute(fileName).toLocal8Bit();
    if (QFileInfo::exists(copy)) {
        std::fprintf(stderr,
                     "rovan: the odometer total in %s cannot be read; it starts at 0 (an "
                     "earlier copy %s.bad is kept)\n",
                     shown.constData(), shown.constData());
    } else if (QFile::copy(fileName, copy)) {
        std::fprintf(stderr,
                     "rovan: the odometer total in %s cannot be read; it starts at 0, the file "
                     "as it was is kept as %s.bad\n",
                     shown.constData(), shown.constData());
    } else {
        std::fprintf(stderr,
                     "rovan: the odometer total in %s cannot be read; it starts at 0, and the "
                     "file could not be copied to %s.bad\n",
                     shown.constData(), shown.constData());
    }
}

// Why the settings file cannot be used as one, or empty: anything but a regular file (a
// folder, a FIFO, a device) would block or fail a read or a write, and a link to nothing (a
// partition not mounted yet, say) would be replaced by a file of its own.
QString notARegularFile(const QString& fileName) {
    const QFileInfo info(fileName);
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("sie verweist auf die fehlende Datei %1").arg(info.symLinkTarget());
    if (!info.exists() || info.isFile())
        return {};
    return info.isDir() ? QStringLiteral("ist ein Ordner")
                        : QStringLiteral("ist keine gewöhnliche Datei");
}

// How long a write waits for another program that holds the settings lock.
constexpr int kLockWaitMs = 1000;

} // namespace

Settings defaultSettings() {
    Settings s;
    for (const Block block : kBlocks)
        applyDefaults(block, s);
    return s;
}

SettingsStore::SettingsStore()
    : fileName_(QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication)
                    .fileName()) {}

SettingsStore::SettingsStore(QString iniPath) : fileName_(std::move(iniPath)) {}

Settings SettingsStore::load(QString* problem) {
    const QString reason = notARegularFile(fileName_);
    linkedToNothingAtLoad_ = QFileInfo(fileName_).isSymLink() && !QFileInfo::exists(fileName_);
    if (!reason.isEmpty()) {
        if (problem != nullptr)
            *problem = QStringLiteral("Die Einstellungsdatei %1 kann nicht gelesen werden: %2. "
                                      "Es gelten die Voreinstellungen.")
                           .arg(absolute(fileName_), reason);
        return defaultSettings();
    }
    Settings s;
    readBlock(fileName_, Block::Window, s);
    readBlock(fileName_, Block::Tempo, s);
    if (!readBlock(fileName_, Block::Total, s) && QFileInfo::exists(fileName_))
        keepUnreadableFile(fileName_);
    for (const Block block :
         {Block::Baud, Block::Recording, Block::Night, Block::Palette, Block::Mirror, Block::Speedo,
          Block::MovingTime, Block::StoppedTime, Block::MovingKm, Block::MaxSpeed})
        readBlock(fileName_, block, s);
    if (!isOfferedBaudRate(s.baudRate))
        applyDefaults(Block::Baud, s);
    if (s.nightMode < 0 || s.nightMode > kLastChoice)
        applyDefaults(Block::Night, s);
    if (s.mirror < 0 || s.mirror > kLastChoice)
        applyDefaults(Block::Mirror, s);
    if (std::abs(s.speedoPercent) > kSpeedoLimit)
        applyDefaults(Block::Speedo, s);
    if (s.movingSeconds < 0)
        applyDefaults(Block::MovingTime, s);
    if (s.stoppedSeconds < 0)
        applyDefaults(Block::StoppedTime, s);
    if (s.movingKm < 0.0)
        applyDefaults(Block::MovingKm, s);
    if (s.maxKmh < 0.0)
        applyDefaults(Block::MaxSpeed, s);
    // Only the upper bound is the window's rule; a negative percentage would ask for an
    // alpha above 255, so it is read as opaque.
    s.transparencyPercent = std::clamp(s.transparencyPercent, 0, kMaxTransparencyPercent);
    s.comPort.truncate(kMaxPortNameLength);
    return s;
}

IoResult SettingsStore::save(const Settings& settings) const {
    // A settings file that is a symbolic link (into a writable partition, say) is written
    // where the link points; the link stays.
    const QString real = QFileInfo(fileName_).canonicalFilePath();
    const QString target = real.isEmpty() ? absolute(fileName_) : real;
    const auto failure = [&](const QString& reason) {
        return IoResult::failure(
            QStringLiteral("Die Einstellungen konnten nicht in %1 gespeichert werden: %2.")
                .arg(target, reason));
    };
    if (const QString reason = notARegularFile(target); !reason.isEmpty())
        return failure(reason);
    // The values of this run did not come from the file the link points to now.
    if (linkedToNothingAtLoad_)
        return failure(QStringLiteral("sie verwies beim Start auf eine fehlende Datei und wird "
                                      "bis zum nächsten Start nicht überschrieben"));
    const QFileInfo info(target);
    if (info.exists() && !info.isWritable())
        return failure(QStringLiteral("die Datei ist schreibgeschützt"));
    if (!QDir().mkpath(info.absolutePath()))
        return failure(QStringLiteral("der Ordner kann nicht angelegt werden"));

    // The lock that other programs writing this file through QSettings take; waited for
    // briefly only, so a forgotten or foreign lock can never hold up the close.
    LockFile lock(target + QStringLiteral(".lock"));
    switch (lock.tryLock(kLockWaitMs)) {
    case LockFile::Result::Locked:
        break;
    case LockFile::Result::HeldByOther:
        return failure(QStringLiteral("die Datei ist von einem anderen Programm gesperrt"));
    case LockFile::Result::NotARegularFile:
        return failure(QStringLiteral("%1 ist keine gewöhnliche Datei").arg(lock.path()));
    case LockFile::Result::Failed:
        return failure(QStringLiteral("im Ordner kann nichts angelegt werden (%1)")
                           .arg(lock.errorText()));
    }

    // Every value the old file has (other groups and keys included) with the twenty-two on
    // top. A read problem of the old file (a line Qt could not parse) never counts as a
    // failure of this write.
    QVariantMap values;
    {
        const QSettings old(target, QSettings::IniFormat);
        const QStringList keys = old.allKeys();
        for (const QString& key : keys)
            values.insert(key, old.value(key));
    }
    for (const Entry& e : kEntries)
        values.insert(kGroup + QLatin1Char('/') + QLatin1String(e.key), storedValue(e, settings));
    if (const QString reason = replaceSettingsFile(target, values); !reason.isEmpty())
        return failure(reason);
    return IoResult::success();
}

} // namespace rovan
