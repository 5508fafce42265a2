// The trip statistics in the odometer dialog and the journal of drives kept by the window:
// shown, reset with "0" and kept over a restart; "fahrtenbuch.csv" written while driving and
// closed at close; the "Fahrtenbuch" window from the odometer and the popup menu; a drive's
// GPX from its recording; a full disk said once while driving goes on.
#include "instrument_window_fixture.h"
#include "journal/drive_export.h"
#include "journal/journal_file.h"
#include "qt_printers.h"
#include "small_file_system.h"
#include "ui/dialogs/journal_window.h"
#include "ui/dialogs/odometer_dialog.h"
#include "ui/waiting_label.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScrollBar>

namespace rovan::test {
namespace {

const QString kJournalName = QStringLiteral("fahrtenbuch.csv");

class DriveJournalTest : public InstrumentWindowTest {
protected:
    // The fixes start now, in whole seconds, so that a recording named by the computer's
    // clock holds them, as in the car.
    QDateTime base = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);

    // One fix a second from `from` to `to` (exclusive) seconds after `base`, at `knots`.
    std::string fixes(int from, int to, const char* knots) const {
        std::string bytes;
        for (int s = from; s < to; ++s) {
            const QDateTime t = base.addSecs(s);
            const std::string time = t.toString(QStringLiteral("HHmmss")).toStdString() + ".000";
            const std::string date = t.toString(QStringLiteral("ddMMyy")).toStdString();
            bytes += sentence("GPGGA," + time +
                              ",5118.7620,N,00928.7820,E,1,08,0.9,250.0,M,"
                              "47.6,M,,0000") +
                     sentence("GPRMC," + time + ",A,5118.7620,N,00928.7820,E," + knots + ",90.0," +
                              date + ",,,A");
        }
        return bytes;
    }
    // Fed ten seconds at a time, as a receiver delivers them.
    void drive(int from, int to, const char* knots) {
        for (int s = from; s < to; s += 10)
            receiveAndRedraw(fixes(s, std::min(s + 10, to), knots));
    }

    QString journalPath() const { return QDir(dataPath).filePath(kJournalName); }
    QList<JournalEntry> journalEntries() const {
        JournalFile file(journalPath());
        EXPECT_TRUE(file.load().ok);
        EXPECT_EQ(file.unreadableLines(), 0);
        return file.entries();
    }

    // The statistics' figures of the odometer dialog, top down.
    QStringList statisticFigures() {
        OdometerDialog& odometer = windows->odometer();
        QStringList texts;
        for (const char* caption : {"Fahrzeit", "Standzeit", "Ø km/h", "max km/h"}) {
            const QLabel* captionLabel = nullptr;
            for (QLabel* label : odometer.findChildren<QLabel*>())
                if (label->text() == QString::fromUtf8(caption))
                    captionLabel = label;
            EXPECT_NE(captionLabel, nullptr) << caption;
            for (QLabel* label : odometer.findChildren<QLabel*>())
                if (captionLabel && label != captionLabel &&
                    label->geometry() == captionLabel->geometry())
                    texts << label->text();
        }
        return texts;
    }

    JournalWindow& journalWindow() { return windows->journalWindow(); }
    QStringList listedRows() {
        QStringList rows;
        for (int i = 0; i < journalWindow().list().count(); ++i)
            rows << journalWindow().list().item(i)->text();
        return rows;
    }
};

// 100 s at 100 km/h, then 70 s standing: moving and stopped a minute each (h:mm), 100 km/h on
// average and at most. "0" resets them with the trip; a restart brings back what was stored.
TEST_F(DriveJournalTest, StatisticsShownResetWithZeroAndKeptOverARestart) {
    start();
    windows->odometer().show();
    drive(0, 100, "54.0");
    drive(100, 170, "0.0");
    EXPECT_EQ(statisticFigures(), (QStringList{QStringLiteral("0:01"), QStringLiteral("0:01"),
                                               QStringLiteral("100"), QStringLiteral("100")}));
    ASSERT_TRUE(quit());
    const Settings kept = stored();
    EXPECT_NEAR(kept.movingSeconds, 97, 3);
    EXPECT_NEAR(kept.stoppedSeconds, 65, 5);
    EXPECT_NEAR(kept.movingKm, kept.movingSeconds / 36.0, 0.1);
    EXPECT_NEAR(kept.maxKmh, 100.0, 0.1);

    windows.reset();
    start();
    windows->odometer().show();
    QTest::qWait(20);
    EXPECT_EQ(statisticFigures(), (QStringList{QStringLiteral("0:01"), QStringLiteral("0:01"),
                                               QStringLiteral("100"), QStringLiteral("100")}))
        << "restored from the settings";
    click(windows->odometer(), QStringLiteral("0"));
    EXPECT_EQ(statisticFigures(), (QStringList{QStringLiteral("0:00"), QStringLiteral("0:00"),
                                               QStringLiteral("0"), QStringLiteral("0")}));
    ASSERT_TRUE(quit());
    EXPECT_EQ(stored().movingSeconds, 0);
    EXPECT_EQ(stored().maxKmh, 0.0);
}

// The open drive is in the file from its start on; the close ends it at its last fix.
TEST_F(DriveJournalTest, TheJournalIsWrittenWhileDrivingAndClosedAtClose) {
    start();
    drive(0, 20, "54.0");
    QList<JournalEntry> entries = journalEntries();
    ASSERT_EQ(entries.size(), 1) << "written as the drive starts";
    drive(20, 90, "54.0");
    drive(90, 95, "0.0");
    ASSERT_TRUE(quit());
    entries = journalEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].durationS, 89) << "from the first moving fix to where it stopped";
    EXPECT_NEAR(entries[0].km, 90 * 100 / 3600.0, 0.05);
    EXPECT_EQ(entries[0].from, QStringLiteral("51,31270 9,47970"));
    EXPECT_NEAR(entries[0].maxKmh, 100.0, 0.1);
}

// Ten minutes without a fix end the drive; the next start of moving is a new one.
TEST_F(DriveJournalTest, SilenceEndsTheDrive) {
    start();
    drive(0, 30, "54.0");
    instrument().journal().silence(10 * 60'000);
    base = base.addSecs(20 * 60);
    drive(0, 30, "54.0");
    EXPECT_EQ(journalEntries().size(), 2);
}

// Drives of three days in the file: newest first, today's and the month's totals, rows a
// finger hits, "Zurück"; reached from the popup menu and the odometer's button. Without a
// recording there is no GPX.
TEST_F(DriveJournalTest, TheJournalWindowFromTheMenuAndTheOdometer) {
    ASSERT_TRUE(QDir().mkpath(dataPath));
    QFile file(journalPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF"
               "Beginn;Ende;Start;Ziel;Strecke km;Dauer;Fahrzeit;\xC3\x98 km/h;max km/h\r\n"
               "31.05.2026 18:00:00;31.05.2026 18:30:00;Garage;B\xC3\xBCro;20,000;0:30:00;"
               "0:25:00;48,0;90,0\r\n"
               "13.06.2026 09:00:00;13.06.2026 10:00:00;Garage;B\xC3\xBCro;60,500;1:00:00;"
               "0:50:00;72,6;120,0\r\n"
               "14.06.2026 08:00:00;14.06.2026 08:20:00;B\xC3\xBCro;Garage;15,300;0:20:00;"
               "0:15:00;61,0;80,0\r\n"
               "14.06.2026 17:00:00;14.06.2026 17:40:00;Garage;Baumarkt;25,000;0:40:00;"
               "0:35:00;42,9;70,0\r\n");
    file.close();
    start();
    // "Heute" is the day of the last fix (14 June 2026), whatever the computer's clock says.
    receiveAndRedraw(gga(0) + rmc(0));

    instrument().popupMenu().journalItem().trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&journalWindow()));
    EXPECT_EQ(journalWindow().windowTitle(), QStringLiteral("Fahrtenbuch"));
    const QStringList rows = listedRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("14.06.2026 17:00 – 17:40   Garage → Baumarkt")))
        << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("14.06.2026 08:00"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[3].startsWith(QStringLiteral("31.05.2026 18:00"))) << rows[3].toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(journalWindow().list().visualItemRect(journalWindow().list().item(i)).height(),
                  60);
    const QString separator = QLocale::system().decimalPoint();
    const QStringList labels = labelTexts(journalWindow());
    EXPECT_TRUE(labels.join('|').contains(
        QStringLiteral("Heute: 2 Fahrten, 40%1%2 km, Fahrzeit 0:50").arg(separator, "3")))
        << labels.join('|').toStdString();
    EXPECT_TRUE(labels.join('|').contains(
        QStringLiteral("Juni 2026: 3 Fahrten, 100%1%2 km, Fahrzeit 1:40").arg(separator, "8")))
        << labels.join('|').toStdString();

    // A drive without a recording.
    journalWindow().list().setCurrentRow(0);
    EXPECT_EQ(buttonCaptioned(journalWindow(), QStringLiteral("GPX")), nullptr);
    QPushButton* none = buttonCaptioned(journalWindow(), QStringLiteral("Keine Aufzeichnung"));
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->isEnabled());

    click(journalWindow(), QStringLiteral("Zurück"));
    EXPECT_FALSE(journalWindow().isVisible());

    windows->odometer().show();
    click(windows->odometer(), QStringLiteral("Fahrtenbuch"));
    EXPECT_TRUE(journalWindow().isVisible());
    QTest::keyClick(&journalWindow(), Qt::Key_Escape);
    EXPECT_FALSE(journalWindow().isVisible());
}

// A line written while the window is open (once a minute while driving) rebuilds the list;
// the rows the driver scrolled to and the chosen drive stay where they were.
TEST_F(DriveJournalTest, AWriteWhileTheWindowIsOpenKeepsTheScrolledRows) {
    ASSERT_TRUE(QDir().mkpath(dataPath));
    QFile file(journalPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF"
               "Beginn;Ende;Start;Ziel;Strecke km;Dauer;Fahrzeit;\xC3\x98 km/h;max km/h\r\n");
    for (int day = 1; day <= 20; ++day)
        file.write(QStringLiteral("%1.05.2026 08:00:00;%1.05.2026 08:30:00;Garage;Werk;20,000;"
                                  "0:30:00;0:25:00;48,0;90,0\r\n")
                       .arg(day, 2, 10, QLatin1Char('0'))
                       .toUtf8());
    file.close();
    start();
    instrument().popupMenu().journalItem().trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&journalWindow()));
    QScrollBar& bar = *journalWindow().list().verticalScrollBar();
    ASSERT_GT(bar.maximum(), 5 * 64) << "twenty rows of 64 px do not fit";
    journalWindow().list().setCurrentRow(9);
    bar.setValue(5 * 64);

    emit instrument().journal().journalChanged();
    EXPECT_EQ(bar.value(), 5 * 64);
    EXPECT_EQ(journalWindow().list().currentRow(), 9);
}

// Recorded with "Aufzeichnen": the drive's row writes fahrten/<start>.gpx beside the recording.
TEST_F(DriveJournalTest, GpxOfARecordedDrive) {
    recordOverride = true;
    start();
    drive(0, 40, "54.0");
    instrument().popupMenu().journalItem().trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&journalWindow()));
    ASSERT_EQ(listedRows().size(), 1);
    journalWindow().list().setCurrentRow(0);
    click(journalWindow(), QStringLiteral("GPX"));
    const QString gpx = QDir(dataPath).filePath(QStringLiteral("fahrten/") +
                                                gpxFileName(journalWindow().listed()[0]));
    QFile written(gpx);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << gpx.toStdString();
    const QByteArray bytes = written.readAll();
    EXPECT_EQ(bytes.count("<trk>"), 1);
    EXPECT_GE(bytes.count("<trkpt "), 35);
    EXPECT_TRUE(labelTexts(journalWindow()).join('|').contains(gpx));
}

// A full disk: said once on the face while driving goes on; the drive is written once space
// is back.
TEST_F(DriveJournalTest, AFullDiskIsSaidOnceAndDrivingGoesOn) {
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    dataPath = disk.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(dataPath));
    ASSERT_TRUE(disk.fillLeaving(0));
    start();
    QSignalSpy failed(&instrument().journal(), &DriveJournal::writeFailed);
    drive(0, 20, "54.0");
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(instrument().waitingLabel().isVisible()) << "over the dial for a moment";
    EXPECT_TRUE(instrument().waitingLabel().text().contains(QStringLiteral("Fahrtenbuch")))
        << instrument().waitingLabel().text().toStdString();
    drive(20, 150, "54.0");
    EXPECT_EQ(failed.count(), 1) << "said once";
    EXPECT_GT(instrument().counters().tripKm, 3.5) << "driving goes on";
    EXPECT_FALSE(QFile::exists(journalPath()));

    disk.freeUp();
    drive(150, 220, "54.0");
    EXPECT_EQ(journalEntries().size(), 1) << "written again once there is room";
    EXPECT_TRUE(instrument().journal().failure().isEmpty());
}

} // namespace
} // namespace rovan::test
