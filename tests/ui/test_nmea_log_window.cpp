/*
 * Tests the NMEA log window: its fixed layout, a rolling memo that keeps only the twelve newest
 * lines, how raw bytes become one printable line, and logging that runs only while the window is
 * open. LogWindow builds the window alone and appends lines to it directly. LogWhileOpen wires a
 * NavState and an NmeaIntake to the window through LogWindowHooks, so fed sentences reach it. Its
 * openLog runs the test's code inside the window's modal loop through a zero-delay timer. That
 * code must close the window, or the helper records a failure and rejects the window itself.
 */
#include "dialog_controls.h"
#include "nmea/nav_state.h"
#include "nmea/nmea_intake.h"
#include "nmea/sentence_check.h"
#include "nmea_test_support.h"
#include "qt_printers.h"
#include "ui/dialogs/nmea_log_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using rovan::NmeaLogWindow;

namespace {

// The whole line is compared, as the window adds it after a sentence whose checksum fails.
const QString kRejection = QString::fromLatin1(rovan::kChecksumErrorMessage);

// A distinct, valid sentence for every number.
std::string sentence(int n) {
    // The time field is "12" plus four digits, so every n from 0 to 9999 gives a different
    // sentence. The tests use at most 40.
    char text[96];
    std::snprintf(text, sizeof text,
                  "$GPGGA,12%04d,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,", n);
    // The sentence gets a checksum, so it passes the intake's check. RejectedLineTakesTwoLines
    // alters one digit of that checksum to make a line fail.
    return rovan::test::withChecksum(text);
}

// Both ends are inclusive, so sentences(2, 13) is twelve lines, the window's limit.
QStringList sentences(int first, int last) {
    QStringList list;
    for (int n = first; n <= last; ++n) {
        list.append(QString::fromStdString(sentence(n)));
    }
    return list;
}

class LogWindow : public ::testing::Test {
protected:
    // Members are initialised in declaration order, and memo and ok are looked up in window. So
    // window must stay declared first.
    NmeaLogWindow window;
    // The received lines: the one text view of the window.
    QPlainTextEdit* memo = window.findChild<QPlainTextEdit*>();
    // SetUp asserts both lookups, so a missing control stops the test before the body dereferences
    // a null pointer.
    QPushButton* ok = rovan::test::controlShowing(window, QStringLiteral("OK"));

    void SetUp() override {
        ASSERT_NE(memo, nullptr);
        ASSERT_NE(ok, nullptr);
    }
    // What the memo shows, line by line.
    QStringList shown() const {
        const QString text = memo->toPlainText();
        // An empty memo yields an empty list here rather than the single empty string that split
        // would return.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    void append(const QStringList& lines) {
        for (const QString& line : lines) {
            window.appendLine(line.toStdString());
        }
    }
};

// Every size and position is checked to the pixel. The memo is disabled, read-only and never wraps
// or shows scroll bars.
TEST_F(LogWindow, LooksAsDesigned) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("NMEA-Protokoll"));
    EXPECT_EQ(window.size(), QSize(443, 224));
    EXPECT_EQ(memo->geometry(), QRect(0, 0, 441, 177));
    EXPECT_FALSE(memo->isEnabled());
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(window.findChildren<QPushButton*>().size(), 1);
    EXPECT_EQ(window.findChildren<QPlainTextEdit*>().size(), 1);
    EXPECT_EQ(ok->geometry(), QRect(367, 184, 75, 37));
    EXPECT_TRUE(ok->isDefault());
    // All twelve lines are in sight: the memo never scrolls.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The viewport height minus the document margin at top and bottom is the room for text. It
    // must hold kMaxLines line spacings.
    const int textHeight = memo->viewport()->height() - 2 * int(memo->document()->documentMargin());
    EXPECT_GE(textHeight, NmeaLogWindow::kMaxLines * memo->fontMetrics().lineSpacing());
}

TEST_F(LogWindow, KeepsTheTwelveNewestLines) {
    append(sentences(1, 12));
    EXPECT_EQ(shown(), sentences(1, 12));

    // Twelve lines fill the memo, so each further line drops the oldest one.
    append(sentences(13, 13)); // the 13th removes the first
    EXPECT_EQ(shown(), sentences(2, 13));
    EXPECT_EQ(window.lines(), sentences(2, 13));

    // 27 more lines after 2..13 reach 40. The newest twelve are 29 through 40.
    append(sentences(14, 40));
    EXPECT_EQ(shown(), sentences(29, 40));
}

// Each case maps one received text to one shown line. CR, NUL, ESC and DEL become their
// control-picture signs (U+240D, U+2400, U+241B, U+2421). Bytes such as 0xF6 read as Latin-1. 0x85
// becomes U+FFFD. An empty input stays empty.
TEST_F(LogWindow, EveryReceivedLineStaysOneLine) {
    struct Case {
        std::string received;
        QString shown;
    };
    const Case cases[] = {
        {"$GPGSA,A,3*30", QStringLiteral("$GPGSA,A,3*30")},
        {std::string("$GP\rRMC", 7), QStringLiteral("$GP\u240DRMC")},
        {std::string("$GP\0RMC", 7), QStringLiteral("$GP\u2400RMC")},
        {"$GP\x1b[2JX\x7f", QStringLiteral("$GP\u241B[2JX\u2421")},
        {"H\xf6he \xe4\xdf", QStringLiteral("H\u00f6he \u00e4\u00df")}, // Latin-1
        {"$GP\x85RMC", QStringLiteral("$GP\uFFFDRMC")},                 // a C1 line break
        {"", QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rovan::logLineText(c.received), c.shown) << ::testing::PrintToString(c.received);
    }

    for (const Case& c : cases) {
        window.appendLine(c.received);
    }
    // Seven cases must give seven memo lines, the empty one included. So no received text splits
    // into two lines or vanishes.
    EXPECT_EQ(shown().size(), std::size(cases));
}

// The window in its real setting: an intake whose hooks route the log to it, the window
// opened with the "Protokoll" command and closed with its "OK" button or the close box.
class LogWhileOpen : public LogWindow {
protected:
    // nav and hooks are declared before intake because intake's initialiser takes both.
    rovan::NavState nav;
    rovan::LogWindowHooks hooks{window};
    rovan::NmeaIntake intake{nav, hooks};

    void feed(const QStringList& lines) {
        std::string block;
        for (const QString& line : lines) {
            // Each line gets the CR LF ending a receiver sends, and the block goes to the intake
            // in one call.
            block += line.toStdString() + "\r\n";
        }
        intake.feed(block);
    }
    // Opens the window the way the main window does and runs `whileOpen` inside its modal
    // loop; `whileOpen` must close it.
    void openLog(const std::function<void()>& whileOpen) {
        bool ran = false;
        // The timer only fires once openLog's modal loop processes events, so the lambda runs
        // while the window is shown. ran proves that it ran at all.
        QTimer::singleShot(0, &window, [&] {
            ran = true;
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(window.isLogging());
            whileOpen();
            // Rejecting ends the modal loop, so openLog returns instead of waiting for a close
            // that never comes.
            if (window.isVisible()) {
                ADD_FAILURE() << "the window is still open";
                window.reject();
            }
        });
        // openLog returns only after the window has closed, and then logging must be off again.
        window.openLog();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(window.isLogging());
    }
    void clickOk() { QTest::mouseClick(ok, Qt::LeftButton); }
};

TEST_F(LogWhileOpen, LogsOnlyWhileOpen) {
    feed(sentences(1, 2));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(window.isLogging());

    const std::string rmc =
        rovan::test::withChecksum("$GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,");
    openLog([&] {
        feed(sentences(3, 4));
        intake.feed(rmc + "\r\n");
        EXPECT_EQ(shown(), sentences(3, 4) << QString::fromStdString(rmc));
        // The RMC gives 10.0 knots: 10 × 1.852 = 18.52 km/h, hence the bound of 18.
        EXPECT_GT(nav.speedKmh, 18.0); // decoding goes on while the window is open
        clickOk();
    });
    // The OK button accepts the dialog.
    EXPECT_EQ(window.result(), QDialog::Accepted);

    // Lines fed after closing are dropped. The memo keeps the three lines logged while it was
    // open.
    feed(sentences(5, 5));
    EXPECT_EQ(shown().size(), 3);
    EXPECT_FALSE(shown().contains(QString::fromStdString(sentence(5))));
}

TEST_F(LogWhileOpen, RejectedLineTakesTwoLines) {
    std::string bad = sentence(12);
    // Swapping the last checksum digit between '0' and '1' always makes it differ from the correct
    // one.
    bad.back() = bad.back() == '0' ? '1' : '0'; // wrong checksum digit
    openLog([&] {
        feed(sentences(1, 11));
        intake.feed(bad + "\r\n");
        clickOk();
    });
    // Eleven good lines, the bad line and its rejection make thirteen. The first good line falls
    // out, leaving 2..11, the bad line and the message.
    EXPECT_EQ(shown(), sentences(2, 11) << QString::fromStdString(bad) << kRejection);
}

TEST_F(LogWhileOpen, LinesSurviveReopening) {
    openLog([&] {
        feed(sentences(1, 12));
        clickOk();
    });
    openLog([&] {
        // Reopening does not clear the memo.
        EXPECT_EQ(shown(), sentences(1, 12)); // the last opening's lines until new ones come
        feed(sentences(13, 15));
        EXPECT_EQ(shown(), sentences(4, 15));
        clickOk();
    });
    EXPECT_EQ(shown(), sentences(4, 15));
}

TEST_F(LogWhileOpen, CloseBoxEndsLoggingLikeOk) {
    openLog([&] {
        feed(sentences(1, 1));
        // Closing through the window handle takes the close-event path, which ends the dialog as
        // rejected rather than accepted.
        window.windowHandle()->close(); // the frame's close box
    });
    EXPECT_EQ(window.result(), QDialog::Rejected);
    feed(sentences(2, 2));
    EXPECT_EQ(shown(), sentences(1, 1));
}

TEST_F(LogWhileOpen, SecondOpeningFromInsideIsIgnored) {
    openLog([&] {
        // A nested call starts no second modal loop and leaves logging on.
        window.openLog(); // returns at once, logging stays on
        EXPECT_TRUE(window.isLogging());
        feed(sentences(1, 1));
        EXPECT_EQ(shown(), sentences(1, 1));
        clickOk();
    });
}

TEST_F(LogWhileOpen, CentredOnTheScreen) {
    openLog([&] {
        const QPoint screenCentre = window.screen()->availableGeometry().center();
        // The frame's centre may be up to 2 pixels (Manhattan distance) from the centre of the
        // screen's available area.
        const QPoint centre = window.frameGeometry().center();
        EXPECT_LE((centre - screenCentre).manhattanLength(), 2)
            << ::testing::PrintToString(centre) << " vs " << ::testing::PrintToString(screenCentre);
        clickOk();
    });
}

} // namespace
