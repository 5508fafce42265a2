// The night palette on every window: switched by the sun at the last fix or by the driver's
// choice in "Nachtmodus", kept from the last run until a fix decides, dim enough at night and
// exactly the day's pixels again by day.
#include "instrument_window_fixture.h"
#include "qt_printers.h"
#include "ui/altitude_gauge.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/journal_window.h"
#include "ui/dialogs/keyboard_dialog.h"
#include "ui/dialogs/media_dialog.h"
#include "ui/dialogs/nmea_log_window.h"
#include "ui/dialogs/odometer_dialog.h"
#include "ui/dialogs/place_dialog.h"
#include "ui/dialogs/speed_warning_dialog.h"
#include "ui/dialogs/tachograph_window.h"
#include "ui/dialogs/touch_menu.h"
#include "ui/face_paint_box.h"
#include "ui/night_look.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <map>
#include <vector>

namespace rovan {
namespace {

using namespace test;

// A second of a drive at `hhmmss` UTC on 14 June 2026, at home (51.3 N, 9.5 E), where the
// sun sets at about 19:40 UTC and civil dusk ends at about 20:30.
std::string fixAt(const std::string& hhmmss) {
    return sentence("GPGGA," + hhmmss + ".000,5118.7620,N,00928.7820,E,1,08,0.9,250.0,M,47.6,M,,"
                    "0000") +
           sentence("GPRMC," + hhmmss + ".000,A,5118.7620,N,00928.7820,E,54.0,90.0,140626,,,A");
}

double brightest(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    double most = 0.0;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x)
            most = std::max(most, relativeLuminance(QColor(rgb.pixel(x, y))));
    }
    return most;
}

// The colours drawn on the dial of a face picture, with how many pixels each covers.
std::map<QRgb, int> dialColours(const QImage& face) {
    const QImage rgb = face.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            if ((x - 90) * (x - 90) + (y - 90) * (y - 90) <= 84 * 84)
                ++counts[rgb.pixel(x, y) & 0xffffff];
        }
    }
    return counts;
}

class NightPalette : public InstrumentWindowTest {
protected:
    void choose(const char* caption) {
        QAction* item =
            itemCaptioned(instrument().popupMenu().nightModeMenu(), QString::fromUtf8(caption));
        ASSERT_NE(item, nullptr) << caption;
        item->trigger();
        // The windows take the application's palette as its change is delivered.
        processEventsFor(50);
    }

    // Every window the driver can reach, as it would be on screen.
    std::vector<std::pair<const char*, QWidget*>> windowsAround() {
        return {{"chart", &windows->chart()},
                {"odometer", &windows->odometer()},
                {"about box", &windows->aboutBox()},
                {"log", &windows->log()},
                {"touch menu", &windows->touchMenu()},
                {"keyboard", &windows->keyboard()},
                {"place dialog", &windows->placeDialog()},
                {"multimedia", &windows->mediaDialog()},
                {"speed warning", &windows->speedWarningDialog()},
                {"journal", &windows->journalWindow()},
                {"popup menu", &instrument().popupMenu().menu()}};
    }

    std::vector<QImage> grabWindows() {
        std::vector<QImage> shots;
        for (auto& [name, window] : windowsAround()) {
            window->adjustSize();
            shots.push_back(window->grab().toImage());
        }
        return shots;
    }

    QImage face() { return instrument().faceView().grab().toImage(); }
};

TEST_F(NightPalette, TheSunAtTheLastFixSwitchesEveryWindowAndTheChoiceIsKeptForTheNextStart) {
    start();
    EXPECT_EQ(instrument().shownPalette(), Palette::Day) << "a first start is by day";
    receiveAndRedraw(fixAt("120010"));
    EXPECT_EQ(instrument().shownPalette(), Palette::Day);
    const QColor dayWindow = QApplication::palette().color(QPalette::Window);

    receiveAndRedraw(fixAt("230010"));
    processEventsFor(50);
    EXPECT_EQ(instrument().shownPalette(), Palette::Night);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), night::kWindow);
    EXPECT_EQ(QColor(instrument().face().image().pixel(40, 130)), night::kBackground)
        << "the dial is black";

    // "Tag" holds whatever the sun does, until the driver chooses again.
    choose("Tag");
    EXPECT_EQ(instrument().shownPalette(), Palette::Day);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), dayWindow);
    receiveAndRedraw(fixAt("230110"));
    EXPECT_EQ(instrument().shownPalette(), Palette::Day);
    choose("Automatisch");
    EXPECT_EQ(instrument().shownPalette(), Palette::Night);
    ASSERT_TRUE(quit());
    EXPECT_TRUE(stored().nightPalette);
    EXPECT_EQ(stored().nightMode, 0);
}

TEST_F(NightPalette, TheLastRunsPaletteHoldsUntilAFixWithADateDecides) {
    Settings s = firstStartSettings();
    s.nightPalette = true;
    storeSettings(s);
    start();
    EXPECT_EQ(instrument().shownPalette(), Palette::Night) << "before any fix";
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), night::kWindow);
    // A fix without a date decides nothing.
    receiveAndRedraw(sentence("GPGGA,120010.000,5118.7620,N,00928.7820,E,1,08,0.9,250.0,M,47.6,"
                              "M,,0000") +
                     sentence("GPRMC,120010.000,A,5118.7620,N,00928.7820,E,54.0,90.0,,,,A"));
    EXPECT_EQ(instrument().shownPalette(), Palette::Night);
    receiveAndRedraw(fixAt("120110"));
    EXPECT_EQ(instrument().shownPalette(), Palette::Day);
    ASSERT_TRUE(quit());
    EXPECT_FALSE(stored().nightPalette);
}

// The day of two drives through the window, two fixes (20 s) at a time as a receiver's
// buffer hands them over: the
// window turns to night at the first fix of the morning, to day a few minutes after civil
// dawn (day comes back at -5.5 degrees), to night within a minute after civil dusk, and
// never back and forth in between.
TEST_F(NightPalette, ADriveThroughDawnAndDuskSwitchesTheWindowOnceEach) {
    QFile drive(QStringLiteral(ROVAN_TEST_DATA "/sun/berlin-dawn-dusk.nmea"));
    ASSERT_TRUE(drive.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = drive.readAll().split('\n');
    start();
    std::vector<std::pair<QByteArray, Palette>> switches; // fix time, palette
    QObject::connect(&instrument(), &InstrumentWindow::paletteChanged, &instrument(),
                     [&](Palette palette) { switches.emplace_back(QByteArray(), palette); });
    for (qsizetype i = 0; i + 3 < lines.size(); i += 4) {
        const std::size_t before = switches.size();
        receiveAndRedraw((lines[i] + '\n' + lines[i + 1] + '\n' + lines[i + 2] + '\n' +
                          lines[i + 3] + '\n')
                             .toStdString());
        if (switches.size() > before)
            switches.back().first = lines[i + 3].mid(7, 6); // hhmmss of the last RMC
    }
    const std::vector<std::pair<QByteArray, Palette>> expected = {
        {"035010", Palette::Night}, {"", Palette::Day}, {"", Palette::Night}};
    ASSERT_EQ(switches.size(), expected.size());
    EXPECT_EQ(switches[0], expected[0]);
    EXPECT_EQ(switches[1].second, Palette::Day);
    EXPECT_GE(switches[1].first, QByteArray("041822")) << "civil dawn";
    EXPECT_LE(switches[1].first, QByteArray("042322"));
    EXPECT_EQ(switches[2].second, Palette::Night);
    EXPECT_GE(switches[2].first, QByteArray("173832")) << "civil dusk";
    EXPECT_LE(switches[2].first, QByteArray("173932"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), night::kWindow);
}

// Measured on the pictures: the night face is at most a quarter as bright as the day face,
// and so is every window; back to day every window shows exactly the day's pixels again.
TEST_F(NightPalette, AtNightNothingIsBrighterThanAQuarterOfTheDayFaceAndTheDayComesBackExactly) {
    Settings s = firstStartSettings();
    s.altitudeRing = true;
    s.tempoOn = true;
    storeSettings(s);
    start();
    receiveAndRedraw(fixAt("120010"));
    receiveAndRedraw(fixAt("120011"));
    const QImage dayFace = face();
    const QImage dayWindow = instrument().grab().toImage();
    grabWindows(); // the first picture of a window polishes and fits its texts
    const std::vector<QImage> dayWindows = grabWindows();
    const double dayBrightest = brightest(dayFace);
    EXPECT_GT(dayBrightest, 0.9) << "the yellow speed";

    choose("Nacht");
    const QImage nightFace = face();
    EXPECT_NE(nightFace, dayFace);
    EXPECT_LE(brightest(nightFace), dayBrightest / 4);
    // Every colour that covers a hundred pixels of the dial or more (the ink of a figure,
    // not the soft edge of a letter) stands out 3:1 from the black dial.
    const std::map<QRgb, int> colours = dialColours(nightFace);
    const auto dial = std::max_element(colours.begin(), colours.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(QColor(dial->first), night::kBackground);
    for (const auto& [colour, pixels] : colours) {
        if (colour != dial->first && pixels >= 100) {
            EXPECT_GE(contrastRatio(QColor(colour), QColor(dial->first)), 3.0)
                << QColor(colour).name().toStdString() << " on " << pixels << " pixels";
        }
    }
    EXPECT_LE(brightest(instrument().grab().toImage()), dayBrightest / 4)
        << "the ring and the window's edge too";
    const std::vector<QImage> nightWindows = grabWindows();
    const auto around = windowsAround();
    for (std::size_t i = 0; i < around.size(); ++i) {
        EXPECT_LE(brightest(nightWindows[i]), dayBrightest / 4) << around[i].first;
        EXPECT_NE(nightWindows[i], dayWindows[i]) << around[i].first;
    }

    choose("Tag");
    EXPECT_EQ(face(), dayFace);
    EXPECT_EQ(instrument().grab().toImage(), dayWindow);
    const std::vector<QImage> again = grabWindows();
    for (std::size_t i = 0; i < around.size(); ++i)
        EXPECT_EQ(again[i], dayWindows[i]) << around[i].first;
}

} // namespace
} // namespace rovan
