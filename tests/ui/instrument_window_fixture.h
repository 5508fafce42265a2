#pragma once

// Shared by the instrument window tests: every window of the program created in start-up
// order on the fake serial back end, with settings and data in a temporary folder, a
// counting beeper, helpers to feed sentences and wait for the event loop, and to find
// menu items, buttons and texts as the driver sees them.

#include "fake_serial_backend.h"
#include "settings/settings_store.h"
#include "ui/beeper.h"
#include "ui/instrument_menu.h"
#include "ui/instrument_window.h"
#include "ui/program_windows.h"
#include "wait_until.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace rovan::test {

// One sentence with its checksum and CR LF.
inline std::string sentence(const std::string& body) {
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// Where a fix stands: NMEA latitude (ddmm.mmmm, north) and longitude (dddmm.mmmm, east).
struct Spot {
    const char* latitude;
    const char* longitude;
};
inline constexpr Spot kHome{"5118.7620", "00928.7820"};
inline constexpr Spot kElsewhere{"5120.1000", "00930.5000"};

inline std::string gga(int second, const char* altitude = "250.0", Spot at = kHome) {
    return sentence("GPGGA,1200" + std::to_string(10 + second) + ".000," + at.latitude + ",N," +
                    at.longitude + ",E,1,08,0.9," + altitude + ",M,47.6,M,,0000");
}

// 54.0 knots: 100 km/h, 27.78 m per second.
inline std::string rmc(int second, const char* course = "90.0", const char* knots = "54.0",
                       Spot at = kHome) {
    return sentence("GPRMC,1200" + std::to_string(10 + second) + ".000,A," + at.latitude + ",N," +
                    at.longitude + ",E," + knots + "," + course + ",140626,,,A");
}

// Settings as a first start gives them.
inline Settings firstStartSettings() {
    Settings s;
    s.left = 50;
    s.top = 10;
    s.transparencyPercent = 15;
    s.comPort = QStringLiteral("Com5");
    s.altitudeRing = false;
    s.rotatingCompass = true;
    s.storedTotalKm = 0.0;
    // The user's music folder or home; which one is the settings store's test.
    s.lastMediaFile = defaultSettings().lastMediaFile;
    s.loopPlaylist = false;
    s.resumePosition = QStringLiteral("0");
    s.tempoLimit = 100;
    s.tempoOn = false;
    s.baudRate = 4800;
    s.recording = false;
    return s;
}

// Counts the speed warning's beeps instead of sounding them.
class CountingBeeper : public Beeper {
public:
    explicit CountingBeeper(int& count) : count_(count) {}
    void beep() override { ++count_; }

private:
    int& count_;
};

class InstrumentWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void TearDown() override {
        for (QMessageBox* box : errorBoxes())
            box->close();
        windows.reset();
    }

    // Creates every window as the program does, with the port switched on, and shows the
    // instrument.
    void start(const QString& portOverride = {}) {
        InstrumentWindowSetup setup;
        setup.configFile = configPath;
        setup.dataDir = dataPath;
        setup.commandLine = {portOverride, baudOverride, recordOverride};
        setup.media = media;
        auto backend = std::make_unique<FakeSerialBackend>();
        fake = backend.get();
        setup.serialBackend = std::move(backend);
        beeps = 0;
        setup.beeper = std::make_unique<CountingBeeper>(beeps);
        setup.settingsSaveIntervalMs = saveIntervalMs;
        setup.warningBeepIntervalMs = beepIntervalMs;
        windows = std::make_unique<ProgramWindows>(std::move(setup));
        instrument().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&instrument()));
    }

    InstrumentWindow& instrument() { return windows->instrument(); }

    void storeSettings(const Settings& settings) {
        ASSERT_TRUE(SettingsStore(configPath).save(settings).ok);
    }
    Settings stored() const { return SettingsStore(configPath).load(); }

    // "&Beenden"; true when the window closed.
    bool quit() {
        QSignalSpy closed(&instrument(), &InstrumentWindow::closed);
        instrument().popupMenu().quitItem().trigger();
        return closed.count() == 1;
    }

    // Received bytes as one block (at least 140 bytes are read at once).
    void receive(const std::string& bytes) {
        ASSERT_GE(bytes.size(), 140u) << "smaller blocks wait for the line to go quiet";
        fake->pushIncoming(bytes);
    }

    // Receives `bytes` and waits until the face has been redrawn for them.
    void receiveAndRedraw(const std::string& bytes) {
        QSignalSpy redrawn(&instrument(), &InstrumentWindow::instrumentRedrawn);
        receive(bytes);
        ASSERT_TRUE(waitUntil([&] { return redrawn.count() >= 1; }));
    }

    // The item of `menu` with this caption.
    static QAction* itemCaptioned(QMenu& menu, const QString& caption) {
        for (QAction* item : menu.actions()) {
            if (item->text() == caption)
                return item;
        }
        return nullptr;
    }
    // Items of "Comport" and of "Baudrate".
    QAction* portItem(const QString& caption) {
        return itemCaptioned(instrument().popupMenu().portMenu(), caption);
    }
    QAction* baudItem(const QString& caption) {
        return itemCaptioned(instrument().popupMenu().baudRateMenu(), caption);
    }
    // The caption of the checked port item; empty for none.
    QString checkedPort() {
        for (QAction* item : instrument().popupMenu().portMenu().actions()) {
            if (item->isChecked())
                return item->text();
        }
        return {};
    }

    // The button of `window` with this caption.
    static QPushButton* buttonCaptioned(QWidget& window, const QString& caption) {
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            if (button->text() == caption)
                return button;
        }
        return nullptr;
    }
    static void click(QWidget& window, const QString& caption) {
        QPushButton* button = buttonCaptioned(window, caption);
        ASSERT_NE(button, nullptr) << caption.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The texts of the visible labels of `window`.
    static QStringList labelTexts(QWidget& window) {
        QStringList texts;
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (label->isVisible())
                texts.append(label->text());
        }
        return texts;
    }

    // The instrument's error boxes on screen.
    QList<QMessageBox*> errorBoxes() {
        QList<QMessageBox*> boxes;
        if (!windows)
            return boxes;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box != nullptr && box->icon() == QMessageBox::Critical &&
                box->parentWidget() == &instrument() && box->isVisible())
                boxes.append(box);
        }
        return boxes;
    }

    QTemporaryDir dir;
    QString configPath = dir.filePath(QStringLiteral("rovan.ini"));
    QString dataPath = dir.filePath(QStringLiteral("data"));
    FakeSerialBackend* fake = nullptr;
    uint32_t baudOverride = 0;   // --baud
    bool recordOverride = false; // --record
    int beeps = 0;
    int saveIntervalMs = 60000; // settings writes while driving
    int beepIntervalMs = 2000;  // the speed warning's beep
    // The player: mpv without sound card or window.
    MediaPlayerOptions media = [] {
        MediaPlayerOptions options;
        options.audioOutput = QStringLiteral("null");
        options.videoOutput = QStringLiteral("null");
        return options;
    }();
    std::unique_ptr<ProgramWindows> windows;
};

} // namespace rovan::test
