#include "settings/settings_store.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>
#include <bit>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <thread>
#include <unistd.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

using rovan::defaultSettings;
using rovan::Settings;
using rovan::SettingsStore;

namespace {

const QStringList kWindowBlock = {"Left",    "Top",   "Trans", "Com",    "Hoehenring",
                                  "Kompass", "KmGes", "Last",  "Endlos", "Lastposi"};
const QStringList kTempoBlock = {"Tempo", "IsTempo"};
// Blocks of one value each, added later: files without them keep every other value.
const QStringList kSingleBlocks = {"Baud",  "Aufzeichnen", "Nacht",     "Nachtpalette", "Spiegel",
                                   "Tacho", "Fahrzeit",    "Standzeit", "FahrKm",       "MaxKmh"};

// Settings that differ from the defaults in every value.
Settings unusual() {
    Settings s;
    s.left = -1200; // on a monitor left of the primary one
    s.top = 733;
    s.transparencyPercent = 70;
    s.comPort = QStringLiteral("/dev/serial/by-id/usb-u-blox_GNSS, Empfänger");
    s.altitudeRing = true;
    s.rotatingCompass = false;
    s.storedTotalKm = 123456.7;
    s.lastMediaFile = QStringLiteral("C:\\Musik\\Straße, \"live\"; #1.mp3");
    s.loopPlaylist = true;
    s.resumePosition = QStringLiteral("184500");
    s.tempoLimit = 130;
    s.tempoOn = true;
    s.baudRate = 9600;
    s.recording = true;
    s.nightMode = 2;
    s.nightPalette = true;
    s.mirror = 1;
    s.speedoPercent = -7;
    s.movingSeconds = 98765;
    s.stoppedSeconds = 4321;
    s.movingKm = 1523.125;
    s.maxKmh = 187.4;
    return s;
}

QByteArray doubleBytes(double d) {
    QByteArray b(8, Qt::Uninitialized);
    qToLittleEndian(std::bit_cast<quint64>(d), b.data());
    return b;
}

// What load() gives for the file `name` holds now. Read from a copy under a new name: Qt
// keeps, in this process, what it last read under a file name and reads it again only when
// its size or time changed, and two writes in one millisecond can leave both alike.
Settings loadedFrom(const QString& name) {
    QTemporaryDir copy;
    const QString fresh = copy.filePath(QStringLiteral("rovan.ini"));
    return QFile::copy(name, fresh) ? SettingsStore(fresh).load() : Settings{};
}

class SettingsFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("rovan.ini"));
    SettingsStore store{path};

    // Writes `s`, then lets `edit` change the file through a plain QSettings.
    template <class Edit> void writeThenEdit(const Settings& s, Edit edit) {
        ASSERT_TRUE(store.save(s).ok);
        QSettings raw(path, QSettings::IniFormat);
        raw.beginGroup(QStringLiteral("1.0"));
        edit(raw);
    }

    // What load() gives when the block holding `failedKey` fell back to its defaults.
    // "KmGes" is a block of its own: no other value resets the total.
    static Settings withDefaults(Settings s, const QString& failedKey) {
        const Settings d = defaultSettings();
        if (failedKey == QStringLiteral("Baud")) {
            s.baudRate = d.baudRate;
            return s;
        }
        if (failedKey == QStringLiteral("Aufzeichnen")) {
            s.recording = d.recording;
            return s;
        }
        if (failedKey == QStringLiteral("Nacht")) {
            s.nightMode = d.nightMode;
            return s;
        }
        if (failedKey == QStringLiteral("Nachtpalette")) {
            s.nightPalette = d.nightPalette;
            return s;
        }
        if (failedKey == QStringLiteral("Spiegel")) {
            s.mirror = d.mirror;
            return s;
        }
        if (failedKey == QStringLiteral("Tacho")) {
            s.speedoPercent = d.speedoPercent;
            return s;
        }
        if (failedKey == QStringLiteral("Fahrzeit")) {
            s.movingSeconds = d.movingSeconds;
            return s;
        }
        if (failedKey == QStringLiteral("Standzeit")) {
            s.stoppedSeconds = d.stoppedSeconds;
            return s;
        }
        if (failedKey == QStringLiteral("FahrKm")) {
            s.movingKm = d.movingKm;
            return s;
        }
        if (failedKey == QStringLiteral("MaxKmh")) {
            s.maxKmh = d.maxKmh;
            return s;
        }
        if (kTempoBlock.contains(failedKey)) {
            s.tempoLimit = d.tempoLimit;
            s.tempoOn = d.tempoOn;
            return s;
        }
        if (failedKey == QStringLiteral("KmGes")) {
            s.storedTotalKm = d.storedTotalKm;
            return s;
        }
        Settings result = d;
        result.storedTotalKm = s.storedTotalKm;
        result.tempoLimit = s.tempoLimit;
        result.tempoOn = s.tempoOn;
        result.baudRate = s.baudRate;
        result.recording = s.recording;
        result.nightMode = s.nightMode;
        result.nightPalette = s.nightPalette;
        result.mirror = s.mirror;
        result.speedoPercent = s.speedoPercent;
        result.movingSeconds = s.movingSeconds;
        result.stoppedSeconds = s.stoppedSeconds;
        result.movingKm = s.movingKm;
        result.maxKmh = s.maxKmh;
        return result;
    }

    QByteArray fileBytes(const QString& name) const {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    void writeFile(const QByteArray& bytes) const {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

} // namespace

TEST_F(SettingsFile, FirstStartGivesTheDefaultsAndTheCloseWritesAllTwentyTwo) {
    const Settings s = store.load();
    EXPECT_EQ(s.left, 50);
    EXPECT_EQ(s.top, 10);
    EXPECT_EQ(s.transparencyPercent, 15);
    EXPECT_EQ(s.comPort, QStringLiteral("Com5"));
    EXPECT_FALSE(s.altitudeRing);
    EXPECT_TRUE(s.rotatingCompass);
    EXPECT_EQ(s.storedTotalKm, 0.0);
    EXPECT_TRUE(QFileInfo(s.lastMediaFile).isAbsolute() && QFileInfo(s.lastMediaFile).isDir())
        << "a folder of the user's: " << s.lastMediaFile.toStdString();
    EXPECT_FALSE(s.loopPlaylist);
    EXPECT_EQ(s.resumePosition, QStringLiteral("0"));
    EXPECT_EQ(s.tempoLimit, 100);
    EXPECT_FALSE(s.tempoOn);
    EXPECT_EQ(s.baudRate, 4800);
    EXPECT_FALSE(s.recording);
    EXPECT_EQ(s.nightMode, 0);
    EXPECT_FALSE(s.nightPalette);
    EXPECT_EQ(s.mirror, 0);
    EXPECT_EQ(s.speedoPercent, 0);
    EXPECT_EQ(s.movingSeconds, 0);
    EXPECT_EQ(s.stoppedSeconds, 0);
    EXPECT_EQ(s.movingKm, 0.0);
    EXPECT_EQ(s.maxKmh, 0.0);
    EXPECT_EQ(s, defaultSettings());

    ASSERT_TRUE(store.save(s).ok);
    QSettings raw(path, QSettings::IniFormat);
    raw.beginGroup(QStringLiteral("1.0"));
    QStringList keys = raw.childKeys();
    QStringList expected = kWindowBlock + kTempoBlock + kSingleBlocks;
    keys.sort();
    expected.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(store.load(), s);
}

// Sets an environment variable for the life of the object.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const QString& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    ~EnvironmentOverride() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// Without a stored "Last" the multimedia dialog opens in the user's music folder (as the
// desktop names it), or at home when there is none.
TEST_F(SettingsFile, FirstStartTakesTheMusicFolderElseHomeAsTheLastMediaFile) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const EnvironmentOverride homeVariable("HOME", home.path());
    const EnvironmentOverride configVariable("XDG_CONFIG_HOME",
                                             home.filePath(QStringLiteral(".config")));

    EXPECT_EQ(store.load().lastMediaFile, QDir(home.path()).absolutePath()) << "no music folder";

    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Music")));
    EXPECT_EQ(store.load().lastMediaFile, home.filePath(QStringLiteral("Music")));

    // A German desktop names it "Musik" in user-dirs.dirs.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".config")));
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    dirs.close();
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Musik")));
    EXPECT_EQ(store.load().lastMediaFile, home.filePath(QStringLiteral("Musik")));

    // A stored value is kept whatever the folders are.
    ASSERT_TRUE(store.save(unusual()).ok);
    EXPECT_EQ(store.load().lastMediaFile, unusual().lastMediaFile);
}

TEST_F(SettingsFile, RoundTripKeepsEveryValueExactly) {
    Settings s = unusual();
    ASSERT_TRUE(store.save(s).ok);
    EXPECT_EQ(store.load(), s);

    // Totals that are not short decimals survive bit for bit.
    for (const double km : {0.1, 1.0 / 3.0, -9500.0, 1e15 + 0.5, -0.0}) {
        s.storedTotalKm = km;
        ASSERT_TRUE(store.save(s).ok);
        EXPECT_EQ(std::bit_cast<quint64>(store.load().storedTotalKm), std::bit_cast<quint64>(km))
            << km;
    }
}

// Twelve files made wrong by hand in one value each kept a 12345.678 km total before only
// by chance; now no neighbour can reset it, and the next write stores it again.
TEST_F(SettingsFile, TotalSurvivesAWrongOrMissingNeighbour) {
    Settings s = unusual();
    s.storedTotalKm = 12345.678;
    const std::function<void(QSettings&)> edits[] = {
        [](QSettings& raw) { raw.setValue(QStringLiteral("Left"), QStringLiteral("1.5")); },
        [](QSettings& raw) { raw.setValue(QStringLiteral("Kompass"), QStringLiteral("true")); },
        [](QSettings& raw) { raw.remove(QStringLiteral("Top")); },
        [](QSettings& raw) { raw.remove(QStringLiteral("Tempo")); },
    };
    for (const auto& edit : edits) {
        writeThenEdit(s, edit);
        const Settings loaded = store.load();
        EXPECT_EQ(loaded.storedTotalKm, 12345.678);
        ASSERT_TRUE(store.save(loaded).ok);
        EXPECT_EQ(store.load().storedTotalKm, 12345.678);
    }
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bad")));
}

// "KmGes" typed into the file as a decimal: taken, and written back as the 8-byte value.
TEST_F(SettingsFile, TotalWrittenByHandAsADecimalIsTaken) {
    writeThenEdit(unusual(), [](QSettings& raw) {
        raw.setValue(QStringLiteral("KmGes"), QStringLiteral("1234.5"));
    });
    Settings loaded = store.load();
    Settings expected = unusual();
    expected.storedTotalKm = 1234.5;
    EXPECT_EQ(loaded, expected);
    ASSERT_TRUE(store.save(loaded).ok);
    QSettings raw(path, QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("1.0/KmGes")), QVariant(doubleBytes(1234.5)));
}

// A total that cannot be read: the file is kept as it was, once, before the first write.
TEST_F(SettingsFile, FileWithAnUnreadableTotalIsKeptAsBad) {
    const QString bad = path + QStringLiteral(".bad");
    writeThenEdit(unusual(), [](QSettings& raw) {
        raw.setValue(QStringLiteral("KmGes"), QStringLiteral("zwölftausend"));
    });
    const QByteArray asItWas = fileBytes(path);
    Settings loaded = store.load();
    EXPECT_EQ(loaded.storedTotalKm, 0.0);
    EXPECT_EQ(fileBytes(bad), asItWas);
    ASSERT_TRUE(store.save(loaded).ok);

    // A later broken file leaves the first copy alone.
    writeFile("[1.0]\nKmGes=kaputt\n");
    store.load();
    EXPECT_EQ(fileBytes(bad), asItWas);

    // A first start (no file yet) has nothing to keep.
    QFile::remove(bad);
    QFile::remove(path);
    store.load();
    EXPECT_FALSE(QFileInfo::exists(bad));
}

// Qt reports a format error for such files when it reads them; the write still works, and
// only a failure of the write itself may count as one.
TEST_F(SettingsFile, FileQtCannotParseIsWrittenWithoutAFalseError) {
    const QByteArray files[] = {
        "Zeile ohne Gleichheitszeichen\n[1.0]\nLeft=7\n",
        QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe[[", 20),
    };
    for (const QByteArray& bytes : files) {
        writeFile(bytes);
        const rovan::IoResult written = store.save(unusual());
        EXPECT_TRUE(written.ok) << written.message.toStdString();
        EXPECT_EQ(store.load(), unusual());
    }
}

TEST_F(SettingsFile, AnythingButARegularFileIsNeitherReadNorWritten) {
    const auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        QString problem;
        EXPECT_EQ(store.load(&problem), defaultSettings());
        EXPECT_TRUE(problem.contains(path)) << problem.toStdString();
        const rovan::IoResult written = store.save(unusual());
        EXPECT_FALSE(written.ok);
        EXPECT_TRUE(written.message.contains(path)) << written.message.toStdString();
        EXPECT_FALSE(QFileInfo(path).isFile());
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("rovan.ini")));
    check("a folder");
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("rovan.ini")));
    // Opening a FIFO blocks until a writer comes: the program would never start.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    check("a FIFO");
}

// A lock that QSettings would wait for (a folder in its place, another program holding
// it) ends the write after a short wait, with the usual message.
TEST_F(SettingsFile, ALockThatIsNotFreedFailsTheWriteSoon) {
    const QString lockPath = path + QStringLiteral(".lock");
    {
        QLockFile foreign(lockPath);
        ASSERT_TRUE(foreign.tryLock());
        const rovan::IoResult written = store.save(unusual());
        EXPECT_FALSE(written.ok);
        EXPECT_TRUE(written.message.contains(path)) << written.message.toStdString();
        EXPECT_TRUE(written.message.contains(QStringLiteral("gesperrt")))
            << written.message.toStdString();
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("rovan.ini.lock")));
    EXPECT_FALSE(store.save(unusual()).ok);
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("rovan.ini.lock")));
    EXPECT_TRUE(store.save(unusual()).ok);
    EXPECT_EQ(store.load(), unusual());
}

// A FIFO under the name of a lock file would block the write for ever (and the close that
// waits for it, and with it the signals that close the window): refused at once, said,
// and left where it is. The write is made on a thread of its own, so that a write that
// blocks fails this test instead of hanging it.
TEST_F(SettingsFile, ALockFileThatIsAFifoFailsTheWriteAtOnce) {
    ASSERT_TRUE(store.save(defaultSettings()).ok);
    const QByteArray before = fileBytes(path);
    for (const char* suffix : {".lock", ".new.lock"}) {
        SCOPED_TRACE(suffix);
        const QString fifo = path + QLatin1String(suffix);
        const QByteArray fifoName = QFile::encodeName(fifo);
        ASSERT_EQ(::mkfifo(fifoName.constData(), 0600), 0);
        std::packaged_task<rovan::IoResult()> write([&] { return store.save(unusual()); });
        std::future<rovan::IoResult> result = write.get_future();
        std::thread writing(std::move(write));
        if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << "the write is blocked in " << fifo.toStdString();
            // Both ends opened let a blocked open go on; the FIFO gone, it is not met again.
            const int reader = ::open(fifoName.constData(), O_RDONLY | O_NONBLOCK);
            const int writer = ::open(fifoName.constData(), O_WRONLY | O_NONBLOCK);
            ::unlink(fifoName.constData());
            ::close(writer);
            ::close(reader);
        }
        writing.join();
        const rovan::IoResult written = result.get();
        EXPECT_FALSE(written.ok);
        EXPECT_TRUE(written.message.contains(fifo)) << written.message.toStdString();
        EXPECT_TRUE(written.message.contains(QStringLiteral("keine gewöhnliche Datei")))
            << written.message.toStdString();
        EXPECT_EQ(fileBytes(path), before);
        struct stat kept {};
        EXPECT_TRUE(::lstat(fifoName.constData(), &kept) == 0 && S_ISFIFO(kept.st_mode));
        ASSERT_EQ(::unlink(fifoName.constData()), 0);
    }
    EXPECT_TRUE(store.save(unusual()).ok);
}

// A lock left behind by a program that ended (kill -9, a power cut) does not hold up the
// write, whatever it holds, and neither does the lock of the new file's own write.
TEST_F(SettingsFile, LeftOverLocksDoNotHoldUpTheWrite) {
    for (const char* suffix : {".lock", ".new.lock"}) {
        for (const QByteArray& contents : {QByteArray(), QByteArray("kaputt\n\xff")}) {
            SCOPED_TRACE(std::string(suffix) + " holding " + contents.toStdString());
            QFile lock(path + QLatin1String(suffix));
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
            lock.write(contents);
            lock.close();
            Settings s = unusual();
            s.storedTotalKm += contents.size();
            ASSERT_TRUE(store.save(s).ok);
            EXPECT_EQ(loadedFrom(path), s);
            QFile::remove(lock.fileName());
        }
    }
}

// A settings file that is a link to nothing (a partition not mounted yet, say) is said at
// the start and never replaced by a file of its own: the link stays, and the values of this
// run, which did not come from the file, are not written into it when it comes back.
TEST_F(SettingsFile, ALinkToNothingIsSaidAndNeverReplaced) {
    for (const QString& target : {dir.filePath(QStringLiteral("usb/rovan.ini")),
                                  dir.filePath(QStringLiteral("gone.ini"))}) {
        SCOPED_TRACE(target.toStdString());
        ASSERT_TRUE(QFile::link(target, path));
        SettingsStore linked(path);
        QString problem;
        EXPECT_EQ(linked.load(&problem), defaultSettings());
        EXPECT_TRUE(problem.contains(path)) << problem.toStdString();
        EXPECT_TRUE(problem.contains(target)) << problem.toStdString();
        const rovan::IoResult written = linked.save(unusual());
        EXPECT_FALSE(written.ok);
        EXPECT_TRUE(written.message.contains(path)) << written.message.toStdString();
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
        EXPECT_FALSE(QFileInfo::exists(target));

        // The partition comes: its file keeps its own total.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
        Settings real = unusual();
        real.storedTotalKm = 98765.4;
        ASSERT_TRUE(SettingsStore(target).save(real).ok);
        EXPECT_FALSE(linked.save(defaultSettings()).ok);
        EXPECT_EQ(loadedFrom(path), real);
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        ASSERT_TRUE(QFile::remove(path));
        QFile::remove(target);
    }
}

// A settings file linked into another folder (a writable partition) is written there, and
// the link stays a link.
TEST_F(SettingsFile, ALinkedFileIsWrittenWhereTheLinkPoints) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("data")));
    const QString real = dir.filePath(QStringLiteral("data/rovan.ini"));
    ASSERT_TRUE(SettingsStore(real).save(defaultSettings()).ok);
    ASSERT_TRUE(QFile::link(real, path));
    ASSERT_TRUE(store.save(unusual()).ok);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(SettingsStore(real).load(), unusual());
}

TEST_F(SettingsFile, MissingValueGivesItsWholeBlockTheDefaults) {
    for (const QString& key : kWindowBlock + kTempoBlock + kSingleBlocks) {
        SCOPED_TRACE(key.toStdString());
        writeThenEdit(unusual(), [&](QSettings& raw) { raw.remove(key); });
        EXPECT_EQ(store.load(), withDefaults(unusual(), key));
    }
}

TEST_F(SettingsFile, ValueOfTheWrongTypeGivesItsWholeBlockTheDefaults) {
    struct Row {
        const char* key;
        QVariant stored;
    };
    const Row rows[] = {
        {"Left", QStringLiteral("links")},
        {"Top", QStringLiteral("12.5")},
        {"Trans", QStringLiteral("")},
        {"Left", QStringLiteral("4294967296")}, // does not fit 32 bits
        {"Top", QByteArray("10")},              // binary, not an integer
        {"Hoehenring", QStringLiteral("ja")},
        {"Kompass", QStringList{"1", "2"}},
        {"Com", QByteArray("Com5")}, // binary, not a string
        {"Last", QStringList{QStringLiteral("C:\\a"), QStringLiteral("b")}},
        {"KmGes", QStringLiteral("12 km")},                  // not a number
        {"KmGes", QStringLiteral("inf")},                    // not finite
        {"KmGes", doubleBytes(500.0).left(7)},               // 7 bytes
        {"KmGes", doubleBytes(500.0) + QByteArray(1, '\0')}, // 9 bytes
        {"KmGes", doubleBytes(std::numeric_limits<double>::quiet_NaN())},
        {"KmGes", doubleBytes(std::numeric_limits<double>::infinity())},
        {"Endlos", QStringLiteral("true")},
        {"Lastposi", QByteArray("0")},
        {"Tempo", QStringLiteral("schnell")},
        {"IsTempo", QStringLiteral("true")},
        {"Baud", QStringLiteral("schnell")},
        {"Aufzeichnen", QStringLiteral("ja")},
        {"Nacht", QStringLiteral("Nacht")},
        {"Nachtpalette", QStringLiteral("ja")},
        {"Spiegel", QStringLiteral("1.5")},
        {"Tacho", QStringLiteral("+3%")},
        {"Fahrzeit", QStringLiteral("1:30")},
        {"Standzeit", QStringLiteral("lang")},
        {"FahrKm", doubleBytes(std::numeric_limits<double>::quiet_NaN())},
        {"MaxKmh", QStringLiteral("schnell")},
    };
    for (const Row& r : rows) {
        const QString key = QLatin1String(r.key);
        SCOPED_TRACE(key.toStdString() + " = " + r.stored.toString().toStdString());
        writeThenEdit(unusual(), [&](QSettings& raw) { raw.setValue(key, r.stored); });
        EXPECT_EQ(store.load(), withDefaults(unusual(), key));
    }
}

TEST_F(SettingsFile, FileThatIsNotAnIniFileGivesTheDefaults) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    f.close();
    EXPECT_EQ(store.load(), defaultSettings());
}

TEST_F(SettingsFile, StoredValuesOutsideTheirRange) {
    struct Row {
        const char* key;
        QVariant stored;
        Settings expected;
    };
    const auto with = [](auto member, auto value) {
        Settings s = unusual();
        s.*member = value;
        return s;
    };
    const QString longPort(300, QLatin1Char('x'));
    const Row rows[] = {
        {"Trans", 90, with(&Settings::transparencyPercent, 70)},
        {"Trans", -20, with(&Settings::transparencyPercent, 0)},
        {"Com", longPort, with(&Settings::comPort, longPort.left(255))},
        {"Kompass", 2, with(&Settings::rotatingCompass, true)},
        {"Hoehenring", -1, with(&Settings::altitudeRing, true)},
        {"Hoehenring", 0, with(&Settings::altitudeRing, false)},
        {"Baud", 1234, with(&Settings::baudRate, 4800)},
        {"Baud", -9600, with(&Settings::baudRate, 4800)},
        {"Baud", 115200, with(&Settings::baudRate, 115200)},
        {"Nacht", 3, with(&Settings::nightMode, 0)},
        {"Nacht", -1, with(&Settings::nightMode, 0)},
        {"Nacht", 1, with(&Settings::nightMode, 1)},
        {"Nachtpalette", 7, with(&Settings::nightPalette, true)},
        {"Spiegel", 3, with(&Settings::mirror, 0)},
        {"Spiegel", 2, with(&Settings::mirror, 2)},
        {"Tacho", 11, with(&Settings::speedoPercent, 0)},
        {"Tacho", -11, with(&Settings::speedoPercent, 0)},
        {"Tacho", 10, with(&Settings::speedoPercent, 10)},
        {"Tacho", -10, with(&Settings::speedoPercent, -10)},
        {"Fahrzeit", -1, with(&Settings::movingSeconds, 0)},
        {"Standzeit", -60, with(&Settings::stoppedSeconds, 0)},
        {"FahrKm", doubleBytes(-0.5), with(&Settings::movingKm, 0.0)},
        {"MaxKmh", doubleBytes(-3.0), with(&Settings::maxKmh, 0.0)},
        {"MaxKmh", QStringLiteral("212.5"), with(&Settings::maxKmh, 212.5)},
    };
    for (const Row& r : rows) {
        const QString key = QLatin1String(r.key);
        SCOPED_TRACE(key.toStdString() + " = " + r.stored.toString().toStdString());
        writeThenEdit(unusual(), [&](QSettings& raw) { raw.setValue(key, r.stored); });
        EXPECT_EQ(store.load(), r.expected);
    }
}

// A file the build before the night palette, the mirror and the speedometer match wrote:
// every value it holds loads as it was, the new ones start at their defaults, and the next
// write keeps the old values and adds the new keys.
TEST_F(SettingsFile, AFileOfTheBuildBeforeLoadsUnchanged) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(ROVAN_TEST_DATA "/settings/written-before-night-mode.ini"),
                            path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    Settings expected = defaultSettings();
    expected.left = 0;
    expected.top = 733;
    expected.transparencyPercent = 40;
    expected.comPort = QStringLiteral("/dev/ttyUSB0");
    expected.altitudeRing = true;
    expected.rotatingCompass = false;
    expected.storedTotalKm = 0.9240850000000003;
    expected.lastMediaFile = QStringLiteral("/home/fahrer/Musik/Straße.mp3");
    expected.loopPlaylist = true;
    expected.resumePosition = QStringLiteral("184500");
    expected.tempoLimit = 130;
    expected.tempoOn = true;
    expected.baudRate = 9600;
    expected.recording = false;
    const Settings loaded = store.load();
    EXPECT_EQ(loaded, expected);

    Settings changed = loaded;
    changed.nightMode = 1;
    changed.speedoPercent = 4;
    ASSERT_TRUE(store.save(changed).ok);
    EXPECT_EQ(loadedFrom(path), changed);
}

TEST(SettingsStore, WriteFailureIsReported) {
    // Nothing can be created in /proc, not even by root.
    const SettingsStore store(QStringLiteral("/proc/rovan-test.ini"));
    const rovan::IoResult result = store.save(defaultSettings());
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QStringLiteral("/proc/rovan-test.ini")))
        << result.message.toStdString();
    EXPECT_FALSE(result.message.contains(QStringLiteral("gesperrt")))
        << "nobody holds a lock there: " << result.message.toStdString();
}

TEST(SettingsStore, UsersFileIsQuendelRovanIni) {
    EXPECT_TRUE(SettingsStore().fileName().endsWith(QStringLiteral("/Quendel/rovan.ini")))
        << SettingsStore().fileName().toStdString();
}
