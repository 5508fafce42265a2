// The pieces around the instrument window: the serial devices offered in the port menu,
// where the demo drive is found, the altitude ring's fill, and signals turned into a close.

#include "ui/altitude_gauge.h"
#include "ui/box_text.h"
#include "cli/demo_recording.h"
#include "link/serial_devices.h"
#include "cli/signal_closer.h"
#include "qt_printers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace rovan {
namespace {

// Makes the parent folders, then creates an empty file at `path`. A failed open stops only this
// helper, not the calling test.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Expected order: the by-id link first, then ttyUSB0 before ttyUSB1 (the reverse of the order they
// were made), then ttyACM0. The ttyS ports, tty1 and null are left out.
TEST(SerialDevices, ListsTheStableLinksFirstThenUsbAndAcmDevicesButNotTheBuiltInPorts) {
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    for (const char* name : {"ttyS0", "ttyS4", "ttyUSB1", "ttyUSB0", "ttyACM0", "tty1", "null",
                             "serial/by-id/usb-u-blox_GNSS_receiver-if00"})
        touch(dev.filePath(QLatin1String(name)));

    const QString root = dev.path();
    EXPECT_EQ(presentSerialDevices(root),
              QStringList({root + "/serial/by-id/usb-u-blox_GNSS_receiver-if00", root + "/ttyUSB0",
                           root + "/ttyUSB1", root + "/ttyACM0"}));

    // A fresh temporary folder has no by-id folder and no tty entries, so the result must be
    // empty.
    QTemporaryDir empty;
    EXPECT_TRUE(presentSerialDevices(empty.path()).isEmpty()) << "no by-id folder, no devices";
}

// Words of `text` (split at spaces) that hold no path separator and fit on a line.
QStringList plainWords(const QString& text) {
    QStringList words;
    // Newlines become spaces before the split, so the last word of one line and the first word of
    // the next are kept apart. Words with a '/' are left out because the box may break inside them
    // at a separator. So are words longer than a line, which must be cut.
    for (const QString& word : QString(text)
                                   .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                   .split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!word.contains(QLatin1Char('/')) && word.size() <= kMaxBoxLineLength)
            words.append(word);
    }
    return words;
}

// Messages as the program words them, with long folder names: wrapped at spaces and path
// separators, every word whole and the reason kept.
TEST(BoxText, LongLinesAreWrappedBetweenWordsAndKeepTheirReason) {
    // The 60-character folder name makes each message too long for one line, so every row must be
    // broken somewhere.
    const QString deep = QStringLiteral("/home/fahrer/") + QString(60, QLatin1Char('m')) +
                         QStringLiteral("/Quendel/rovan");
    const QString rows[] = {
        QStringLiteral("Die Datei %1/liste.txt kann nicht gelesen werden: Keine Berechtigung")
            .arg(deep),
        QStringLiteral("Im Datenordner %1 können keine Dateien gelesen oder geschrieben werden. "
                       "Orte und Wiedergabeliste werden nicht gespeichert.")
            .arg(deep),
        QStringLiteral("Die Datei %1/Musik mit einem sehr langen Namen, wie ihn CD-Programme "
                       "vergeben/01 - Titel.mp3 kann nicht abgespielt werden:\n"
                       "audio output initialization failed")
            .arg(deep),
    };
    for (const QString& text : rows) {
        SCOPED_TRACE(text.toStdString());
        const QString box = boxText(text);
        const QStringList lines = box.split(QLatin1Char('\n'));
        // Getting more lines than the text has newlines plus one proves at least one break was
        // added. For example, the third row has one '\n', so it needs three or more lines.
        EXPECT_GT(lines.size(), text.count(QLatin1Char('\n')) + 1) << "wrapped";
        EXPECT_LE(lines.size(), kMaxBoxLines);
        for (const QString& line : lines)
            EXPECT_LE(line.size(), kMaxBoxLineLength) << line.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("…"))) << "nothing left out";
        // Nothing but the spaces at the breaks is lost.
        EXPECT_EQ(QString(box).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
                  QString(text).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')));
        QStringList boxWords;
        for (const QString& line : lines)
            boxWords += line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& word : plainWords(text))
            EXPECT_TRUE(boxWords.contains(word)) << "cut: " << word.toStdString();
    }
}

TEST(BoxText, TooLongTextsLoseTheirMiddleOrTheirEndButNotTheReason) {
    // A path of thousands of characters: its middle gives way, the file's name and the
    // reason stay.
    const QString path =
        QStringLiteral("/musik/") + QString(2000, QLatin1Char('x')) + QStringLiteral("/Titel.mp3");
    // The 2000-character folder cannot fit in kMaxBoxLines lines. The expected result keeps the
    // line with the start of the path, puts one "…" line in place of the middle, and keeps the
    // file name with the reason on the last two lines.
    const QString shortened = boxText(QStringLiteral("Die Datei %1 kann nicht abgespielt "
                                                     "werden:\nNo such file")
                                          .arg(path));
    const QStringList lines = shortened.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4);
    EXPECT_LE(lines.size(), kMaxBoxLines);
    EXPECT_EQ(lines[0], QStringLiteral("Die Datei /musik/"));
    EXPECT_EQ(lines.count(QStringLiteral("…")), 1);
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("/Titel.mp3 kann nicht abgespielt werden:"));
    EXPECT_EQ(lines[lines.size() - 1], QStringLiteral("No such file"));
    for (const QString& line : lines)
        EXPECT_LE(line.size(), kMaxBoxLineLength);

    // A blank line between paragraphs survives, and short text comes back unchanged.
    const QString text = QStringLiteral("kurz\n\nauch kurz");
    EXPECT_EQ(boxText(text), text);
    // Boundary case: a line of exactly kMaxBoxLineLength characters is not wrapped and gains
    // nothing.
    EXPECT_EQ(boxText(QString(kMaxBoxLineLength, QLatin1Char('a'))).size(), kMaxBoxLineLength);

    // A thousand short lines need no wrapping but exceed the line limit. The first lines are kept
    // and the last kept line becomes "…", so the end is dropped rather than the middle.
    QStringList many;
    for (int i = 0; i < 1000; ++i)
        many.append(QString::number(i));
    const QStringList kept = boxText(many.join(QLatin1Char('\n'))).split(QLatin1Char('\n'));
    ASSERT_EQ(kept.size(), kMaxBoxLines);
    EXPECT_EQ(kept.first(), QStringLiteral("0"));
    EXPECT_EQ(kept.last(), QStringLiteral("…"));
}

TEST(BoxText, StandardErrorGetsTheWholeTextOneLineAParagraph) {
    const QString huge = QString(5000, QLatin1Char('x'));
    // logText never shortens: all 5000 x's stay. Within a paragraph, newlines become spaces. Each
    // paragraph gets its own "rovan: " line, and the output ends with a newline.
    EXPECT_EQ(logText(QStringLiteral("Die Datei /a/%1.mp3 kann nicht abgespielt werden:\nNo such "
                                     "file\n\nZweites Problem.")
                          .arg(huge)),
              QStringLiteral("rovan: Die Datei /a/%1.mp3 kann nicht abgespielt werden: No such "
                             "file\nrovan: Zweites Problem.\n")
                  .arg(huge));
}

// share sits at ../share/rovan relative to bin, as in an installed tree. Each touch below adds a
// place that outranks all earlier ones, so every result shows the newly preferred location.
TEST(DemoRecording, IsFoundNextToTheProgramThenInAnInstalledTreeThenInTheSourceTree) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString bin = root.filePath(QStringLiteral("bin"));
    const QString share = root.filePath(QStringLiteral("share/rovan/demo-drive.nmea"));
    const QString source = root.filePath(QStringLiteral("src/data"));
    QDir().mkpath(bin);

    EXPECT_EQ(findDemoRecording(bin, source), QString()) << "nowhere";
    touch(source + QStringLiteral("/demo-drive.nmea"));
    EXPECT_EQ(findDemoRecording(bin, source), source + QStringLiteral("/demo-drive.nmea"));
    // An empty source path means the source tree is not searched, even though the file exists
    // there.
    EXPECT_EQ(findDemoRecording(bin, QString()), QString()) << "no source tree known";
    touch(share);
    EXPECT_EQ(findDemoRecording(bin, source), share);
    touch(bin + QStringLiteral("/demo-drive.nmea"));
    EXPECT_EQ(findDemoRecording(bin, source), bin + QStringLiteral("/demo-drive.nmea"));
}

TEST(AltitudeGauge, FillsFromTheBottomInWholePixels) {
    struct Case {
        int height;
        int percent;
        int filled;
    };
    // Expected fills: 193 px at 50 % is 96.5, given as 96. Percentages below 0 or above 100 act
    // like 0 and 100, and a zero height always gives 0.
    for (const Case& c : {Case{193, 0, 0}, Case{193, 50, 96}, Case{193, 100, 193},
                          Case{193, 150, 193}, Case{193, -5, 0}, Case{0, 100, 0}}) {
        EXPECT_EQ(AltitudeGauge::filledHeight(c.height, c.percent), c.filled)
            << c.height << " px at " << c.percent << " %";
    }
}

class SignalCloserTest : public ::testing::Test {
protected:
    // argc and argv are static because QCoreApplication keeps referring to them while it lives. An
    // application that already exists is reused and not owned.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "signal_test";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr)
            app_ = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        // If the application already existed, app_ stayed null and this delete does nothing.
        delete app_;
        app_ = nullptr;
    }

    // `calls` is taken by const reference so each check sees increments made by callbacks run
    // inside processEvents. The loop gives up after 20 seconds and reports whether `wanted` was
    // reached.
    static bool runUntil(const int& calls, int wanted) {
        const QDeadlineTimer deadline(20000);
        while (calls < wanted && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        return calls >= wanted;
    }

    static QCoreApplication* app_;
};

QCoreApplication* SignalCloserTest::app_ = nullptr;

TEST_F(SignalCloserTest, TermIntAndHupAreHandledInTheEventLoopAndTheOldHandlersComeBack) {
    // The handlers present before any closer exists are saved, to check they are back once the
    // closers are gone.
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &before), 0);
    struct sigaction hupBefore {};
    ASSERT_EQ(sigaction(SIGHUP, nullptr, &hupBefore), 0);
    {
        int calls = 0;
        const SignalCloser closer([&calls] { ++calls; });
        ASSERT_TRUE(closer.isInstalled());
        // While `closer` is alive, a second closer does not install itself.
        const SignalCloser second([] {});
        EXPECT_FALSE(second.isInstalled()) << "one closer at a time";

        ASSERT_EQ(std::raise(SIGTERM), 0);
        // std::raise delivers the signal before it returns. The callback has not run yet because
        // it is deferred to the event loop.
        EXPECT_EQ(calls, 0) << "nothing runs inside the signal handler";
        ASSERT_TRUE(runUntil(calls, 1));
        ASSERT_EQ(std::raise(SIGINT), 0);
        ASSERT_TRUE(runUntil(calls, 2));
        // The session hanging up.
        ASSERT_EQ(std::raise(SIGHUP), 0);
        ASSERT_TRUE(runUntil(calls, 3));
    }
    // Leaving the block destroyed both closers, which must have put the saved SIGTERM and SIGHUP
    // handlers back.
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    ASSERT_EQ(sigaction(SIGHUP, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, hupBefore.sa_handler);

    // A new closer works again once the first is gone.
    int calls = 0;
    // After the earlier closers are destroyed, installing is possible again, and SIGTERM reaches
    // the new callback.
    const SignalCloser again([&calls] { ++calls; });
    ASSERT_TRUE(again.isInstalled());
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(runUntil(calls, 1));
}

} // namespace
} // namespace rovan
