// Writes a screenshot of the instrument face (compass rose turning and fixed, speed warning on,
// and in the three mirror modes) and of every window of the program, as PNG files into the
// folder given, for comparing two builds pixel by pixel (tools/compare_screens.sh) and for the
// README's pictures (tools/docs_screens.sh). Every window is made as the program makes
// it, on the fake serial back end, with settings and lists in a temporary folder, and fed the
// same fixes, so two runs of one build give the same pictures.
#include "fake_serial_backend.h"
#include "settings/settings_store.h"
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
#include "ui/instrument_menu.h"
#include "ui/instrument_window.h"
#include "ui/program_windows.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegion>
#include <QThread>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace rovan {
namespace {

std::string sentence(const std::string& body) {
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// One second of a drive at 130 km/h (70.2 knots) heading south-south-east.
std::string second(int n, const std::string& altitude = "314.8") {
    const std::string time = "1200" + std::to_string(10 + n) + ".000";
    return sentence("GPGGA," + time + ",5118.7620,N,00928.7820,E,1,08,0.9," + altitude +
                    ",M,47.6,M,,0000") +
           sentence("GPRMC," + time + ",A,5118.7620,N,00928.7820,E,70.2,157.5,140626,,,A");
}

bool waitUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void clickButton(QWidget& window, const QString& caption, int times = 1) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == caption) {
            for (int i = 0; i < times; ++i)
                button->click();
        }
    }
}

void settle() {
    const QDeadlineTimer deadline(300);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

// A journal of the days before the pictures' drive (which adds the newest line).
bool writeJournal(const QDir& dir) {
    QFile file(dir.filePath(QStringLiteral("fahrtenbuch.csv")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("\xEF\xBB\xBF"
               "Beginn;Ende;Start;Ziel;Strecke km;Dauer;Fahrzeit;\xC3\x98 km/h;max km/h\r\n"
               "12.06.2026 07:42:10;12.06.2026 08:19:55;Garage;B\xC3\xBCro;31,204;0:37:45;"
               "0:33:10;56,4;104,0\r\n"
               "12.06.2026 17:05:30;12.06.2026 17:51:02;B\xC3\xBCro;Garage;32,870;0:45:32;"
               "0:38:41;51,0;98,5\r\n"
               "13.06.2026 09:12:00;13.06.2026 11:48:40;Garage;51,31270 9,47970;182,415;"
               "2:36:40;2:21:05;77,6;131,0\r\n"
               "14.06.2026 08:02:11;14.06.2026 08:14:56;51,31270 9,47970;Baumarkt;9,882;"
               "0:12:45;0:10:31;56,4;71,5\r\n"
               "14.06.2026 09:40:03;14.06.2026 09:58:20;Baumarkt;51,31270 9,47970;10,115;"
               "0:18:17;0:12:02;50,4;68,0\r\n");
    return file.error() == QFileDevice::NoError;
}

class Shooter {
public:
    explicit Shooter(QDir folder) : folder_(std::move(folder)) {}

    // Pictures from now on are named with this in front ("night-").
    void setPrefix(const char* prefix) { prefix_ = QString::fromLatin1(prefix); }

    bool save(QWidget& widget, const char* name) {
        widget.show();
        settle();
        return write(widget.grab().toImage(), name);
    }
    // As on the screen: transparent outside the window's shape.
    bool saveShaped(QWidget& widget, const char* name) {
        widget.show();
        settle();
        QImage image = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QRegion shape = widget.windowHandle()->mask();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!shape.isEmpty() && !shape.contains(QPoint(x, y)))
                    image.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        }
        return write(image, name);
    }
    bool ok() const { return ok_; }

private:
    bool write(const QImage& image, const char* name) {
        const QString path = folder_.filePath(prefix_ + QString::fromLatin1(name) + ".png");
        if (!image.save(path)) {
            std::fprintf(stderr, "screens: cannot write %s\n", path.toLocal8Bit().constData());
            ok_ = false;
        }
        return ok_;
    }

    QDir folder_;
    QString prefix_;
    bool ok_ = true;
};

int run(const QString& outFolder) {
    // A folder of the same name in every run: the multimedia dialog shows its path.
    QDir dir(QDir::temp().filePath(QStringLiteral("rovan-screens")));
    dir.removeRecursively();
    // The data folder (journal, places) beside it, so the multimedia dialog shows the same
    // folder in every build.
    QDir data(QDir::temp().filePath(QStringLiteral("rovan-screens-data")));
    data.removeRecursively();
    if (!dir.mkpath(QStringLiteral(".")) || !data.mkpath(QStringLiteral(".")) ||
        !QDir().mkpath(outFolder)) {
        std::fprintf(stderr, "screens: cannot make the folders\n");
        return 1;
    }
    const QString config = dir.filePath(QStringLiteral("rovan.ini"));
    Settings settings = defaultSettings();
    settings.left = 50;
    settings.top = 10;
    settings.lastMediaFile = dir.path();
    if (!SettingsStore(config).save(settings).ok || !writeJournal(data))
        return 1;

    InstrumentWindowSetup setup;
    setup.configFile = config;
    setup.dataDir = data.path();
    setup.media.audioOutput = QStringLiteral("null");
    setup.media.videoOutput = QStringLiteral("null");
    auto backend = std::make_unique<FakeSerialBackend>();
    FakeSerialBackend* fake = backend.get();
    setup.serialBackend = std::move(backend);
    ProgramWindows windows(std::move(setup));
    InstrumentWindow& instrument = windows.instrument();
    windows.journalWindow().setToday([] { return QDate(2026, 6, 14); });
    instrument.show();

    int redraws = 0;
    QObject::connect(&instrument, &InstrumentWindow::instrumentRedrawn, [&] { ++redraws; });
    const auto drive = [&](int from, int to) {
        std::string bytes;
        for (int n = from; n < to; ++n)
            bytes += second(n);
        const int before = redraws;
        fake->pushIncoming(bytes);
        return waitUntil([&] { return redraws > before; });
    };

    Shooter shoot{QDir(outFolder)};
    if (!drive(0, 3))
        return 1;
    shoot.save(instrument, "face-rotating");
    instrument.popupMenu().rotatingCompassItem().trigger();
    drive(3, 5);
    shoot.save(instrument, "face-fixed");
    instrument.popupMenu().rotatingCompassItem().trigger();
    // The warning switched on in its dialog, as the driver does it.
    SpeedWarningDialog& speedWarning = windows.speedWarningDialog();
    speedWarning.setTempo(100, false);
    speedWarning.show();
    clickButton(speedWarning, QStringLiteral("Tempomat ist aus"));
    drive(5, 7);
    shoot.save(instrument, "face-warning");
    // The speedometer match at +3 % for the picture, then back to 0.
    clickButton(speedWarning, QStringLiteral("+"), 3);
    shoot.save(speedWarning, "speed-warning-dialog");
    clickButton(speedWarning, QStringLiteral("-"), 3);
    speedWarning.hide();

    const auto shootWindows = [&] {
        shoot.save(windows.chart(), "chart");
        shoot.save(windows.odometer(), "odometer");
        shoot.save(windows.aboutBox(), "about-box");
        shoot.save(windows.log(), "nmea-log");
        shoot.save(windows.touchMenu(), "touch-menu");
        shoot.save(windows.keyboard(), "keyboard");
        shoot.save(windows.placeDialog(), "position-dialog");
        shoot.save(windows.mediaDialog(), "multimedia");
        windows.journalWindow().list().setCurrentRow(1);
        shoot.save(windows.journalWindow(), "journal");
        QMenu& popupMenu = instrument.popupMenu().menu();
        popupMenu.adjustSize();
        shoot.save(popupMenu, "popup-menu");
        for (QWidget* window : {static_cast<QWidget*>(&windows.chart()),
                                static_cast<QWidget*>(&windows.odometer()),
                                static_cast<QWidget*>(&windows.log()),
                                static_cast<QWidget*>(&windows.touchMenu()),
                                static_cast<QWidget*>(&windows.keyboard()),
                                static_cast<QWidget*>(&windows.placeDialog()),
                                static_cast<QWidget*>(&windows.mediaDialog()),
                                static_cast<QWidget*>(&windows.journalWindow()),
                                static_cast<QWidget*>(&popupMenu)})
            window->hide();
    };
    shootWindows();

    // The three mirror modes of a face with something different in each quarter: fixed
    // letters and needle, the speed warning, and the altitude ring three quarters full.
    instrument.popupMenu().rotatingCompassItem().trigger();
    instrument.popupMenu().altitudeRingItem().trigger();
    int n = 7;
    for (const char* altitude : {"290.0", "330.0", "320.0"}) {
        const int before = redraws;
        fake->pushIncoming(second(n++, altitude));
        if (!waitUntil([&] { return redraws > before; }))
            return 1;
    }
    const auto mirror = [&](const char* caption) {
        for (QAction* item : instrument.popupMenu().mirrorMenu().actions()) {
            if (item->text() == QString::fromUtf8(caption))
                item->trigger();
        }
    };
    mirror("Aus");
    shoot.saveShaped(instrument, "mirror-none");
    mirror("Links-rechts");
    shoot.saveShaped(instrument, "mirror-left-right");
    mirror("Oben-unten");
    shoot.saveShaped(instrument, "mirror-top-bottom");
    mirror("Aus");
    instrument.popupMenu().rotatingCompassItem().trigger();
    instrument.popupMenu().altitudeRingItem().trigger();

    // "Nachtmodus" - "Nacht": every window again in the night palette.
    shoot.setPrefix("night-");
    for (QAction* item : instrument.popupMenu().nightModeMenu().actions()) {
        if (item->text() == QStringLiteral("Nacht"))
            item->trigger();
    }
    drive(10, 12);
    shoot.save(instrument, "face-rotating");
    instrument.popupMenu().rotatingCompassItem().trigger();
    drive(12, 14);
    shoot.save(instrument, "face-fixed");
    instrument.popupMenu().rotatingCompassItem().trigger();
    speedWarning.show();
    drive(14, 16);
    shoot.save(instrument, "face-warning");
    shoot.save(speedWarning, "speed-warning-dialog");
    speedWarning.hide();
    shootWindows();
    return shoot.ok() ? 0 : 1;
}

} // namespace
} // namespace rovan

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: rovan_screens FOLDER\n");
        return 2;
    }
    return rovan::run(QString::fromLocal8Bit(argv[1]));
}
