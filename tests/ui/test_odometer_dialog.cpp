/*
 * Tests the odometer dialog against an OdometerCounters object that both the test and the dialog
 * read and write. The correction buttons change only the total, and "0" clears the trip.
 * showCounters redraws the two large figures only while the dialog is visible, so a hidden dialog
 * catches up as it opens. A double click switches to a reduced, more transparent view masked to
 * the trip figure, and every showing starts in the full view again. The fixture finds the figures
 * by their 96-pixel font and orders them by height, so the dialog must have exactly two such
 * labels. A TripStatistics attached to the dialog supplies the times and speeds shown beside them.
 */
#include "dialog_controls.h"
#include "qt_printers.h"
#include "trip/odometer_counters.h"
#include "trip/trip_statistics.h"
#include "ui/dialogs/odometer_dialog.h"
#include "ui/transparency_alpha.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using rovan::OdometerCounters;
using rovan::OdometerDialog;

namespace {

// The figure as the dialog must show it: one decimal, the locale's separator.
QString figure(const char* digits) {
    // The separator comes from the system locale, so under a comma locale "12.3" becomes "12,3"
    // and the test holds in any locale.
    return QString::fromLatin1(digits).replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

// Both figures must end at x = 508. Since QRect::right() is inclusive, the checks add 1.
constexpr int kFigureRight = 508;
// A spot of the navy background, away from every button and figure.
constexpr QPoint kBackground(40, 200);

// The dialog's large figures from top to bottom: the trip above the total.
QList<QLabel*> figuresTopDown(const OdometerDialog& dialog) {
    // Only labels with a 96-pixel font count as figures, which leaves out the captions and the
    // statistics.
    QList<QLabel*> figures;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->font().pixelSize() == 96)
            figures << label;
    // findChildren gives no screen order, so the labels are sorted by y: trip first, total below
    // it.
    std::sort(figures.begin(), figures.end(),
              [](const QLabel* a, const QLabel* b) { return a->y() < b->y(); });
    return figures;
}

class Odometer : public ::testing::Test {
protected:
    OdometerCounters counters;
    // The 500.0 becomes counters.totalKm at construction, yet both figures read "0" until the
    // first update.
    OdometerDialog dialog{counters, 500.0};
    QList<QLabel*> figures = figuresTopDown(dialog);
    // value() yields a null pointer for a missing index, so the fixture can still be built and
    // SetUp reports the wrong count.
    QLabel* trip = figures.value(0);
    QLabel* total = figures.value(1);

    void SetUp() override { ASSERT_EQ(figures.size(), 2); }
    void click(const char* caption) {
        rovan::test::clickButton(dialog, QString::fromUtf8(caption));
    }
    void showDialog() {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // The reduced shape is the rounded box around the trip figure.
    void expectBoxAroundTrip() {
        // The mask's bounding box must lie inside the trip label's rectangle and be at most 2
        // pixels narrower and lower.
        const QRect box = dialog.mask().boundingRect();
        const QRect figure = trip->geometry();
        EXPECT_TRUE(figure.contains(box)) << "box " << ::testing::PrintToString(box);
        EXPECT_LE(figure.width() - box.width(), 2);
        EXPECT_LE(figure.height() - box.height(), 2);
    }
    void doubleClick(QPoint at) { QTest::mouseDClick(&dialog, Qt::LeftButton, {}, at); }
};

} // namespace

TEST_F(Odometer, CreatedWithTheStoredTotalAndBothFiguresZero) {
    EXPECT_EQ(counters.totalKm, 500.0);
    EXPECT_EQ(counters.tripKm, 0.0);
    EXPECT_EQ(trip->text(), QStringLiteral("0"));
    EXPECT_EQ(total->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kilometerzähler"));
    EXPECT_EQ(dialog.size(), QSize(784, 301));
    // Both figures are right-aligned to the same edge even before any update.
    EXPECT_EQ(trip->geometry().right() + 1, kFigureRight);
    EXPECT_EQ(total->geometry().right() + 1, kFigureRight);
}

TEST_F(Odometer, CorrectionButtonsChangeOnlyTheTotal) {
    struct Row {
        const char* button;
        double total;
        const char* shown;
    };
    // Each row starts from the total the row before left.
    const Row rows[] = {
        {"+10000", 10500, "10500.0"}, {"+1000", 11500, "11500.0"},  {"+100", 11600, "11600.0"},
        {"+10", 11610, "11610.0"},    {"+1", 11611, "11611.0"},     {"-1", 11610, "11610.0"},
        {"-10", 11600, "11600.0"},    {"-100", 11500, "11500.0"},   {"-1000", 10500, "10500.0"},
        {"-10000", 500, "500.0"},     {"-10000", -9500, "-9500.0"}, // no lower bound
    };
    // A trip value is set before the clicks so the final checks can show that the corrections
    // leave it untouched.
    counters.tripKm = 3.25;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        click(r.button);
        // Every total is a whole number, so an exact double comparison holds.
        EXPECT_EQ(counters.totalKm, r.total);
        // A correction redraws the total at once with one decimal, while the trip figure stays at
        // "0".
        EXPECT_EQ(total->text(), figure(r.shown));
        EXPECT_EQ(total->geometry().right() + 1, kFigureRight);
    }
    EXPECT_EQ(counters.tripKm, 3.25);
    EXPECT_EQ(trip->text(), QStringLiteral("0"));
}

TEST_F(Odometer, ZeroButtonShowsPlainZeroUntilTheNextUpdate) {
    showDialog();
    counters.tripKm = 12.34;
    counters.totalKm = 1234.56;
    dialog.showCounters();
    EXPECT_EQ(trip->text(), figure("12.3"));
    EXPECT_EQ(total->text(), figure("1234.6"));

    // The zero button clears tripKm and shows a plain "0", not "0,0", until showCounters next
    // runs.
    click("0");
    EXPECT_EQ(counters.tripKm, 0.0);
    EXPECT_EQ(counters.totalKm, 1234.56);
    EXPECT_EQ(trip->text(), QStringLiteral("0"));

    dialog.showCounters();
    EXPECT_EQ(trip->text(), figure("0.0"));
    EXPECT_EQ(trip->geometry().right() + 1, kFigureRight);
}

// A hidden dialog is not redrawn at every fix: it catches up as it opens, and until the
// first update its figures still read "0".
TEST_F(Odometer, AHiddenDialogShowsTheCountersAsItOpens) {
    showDialog();
    EXPECT_EQ(trip->text(), QStringLiteral("0"));
    EXPECT_EQ(total->text(), QStringLiteral("0"));
    dialog.hide();
    counters.tripKm = 12.34;
    counters.totalKm = 1234.56;
    dialog.showCounters();
    // showCounters on a hidden dialog leaves the labels as they were.
    EXPECT_EQ(trip->text(), QStringLiteral("0")) << "hidden: left as it was";
    // Showing the dialog runs the update that was skipped, so the figures match the counters at
    // once.
    showDialog();
    EXPECT_EQ(trip->text(), figure("12.3"));
    EXPECT_EQ(total->text(), figure("1234.6"));
    EXPECT_EQ(trip->geometry().right() + 1, kFigureRight);

    // The plain "0" from the zero button survives a hide and a show because no update ran in
    // between.
    click("0");
    dialog.hide();
    showDialog();
    EXPECT_EQ(trip->text(), QStringLiteral("0")) << "no update since the zero button";
}

TEST_F(Odometer, OkAndEscapeOnlyHide) {
    // OK and Escape must both only hide the dialog and leave the total at 500.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "OK");
        showDialog();
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            click("OK");
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(counters.totalKm, 500.0);
    }
}

TEST_F(Odometer, DoubleClickSwitchesViewsAndEveryShowingStartsFull) {
    showDialog();
    // The full view's mask box is the 784 × 301 dialog inset by one pixel at the top and left.
    const QRect full(1, 1, 783, 300);
    EXPECT_TRUE(dialog.fullView());
    EXPECT_EQ(dialog.mask().boundingRect(), full);
    EXPECT_DOUBLE_EQ(dialog.windowOpacity(), 1.0);

    // A single press only drags.
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, kBackground);
    EXPECT_TRUE(dialog.fullView());

    doubleClick(kBackground);
    EXPECT_FALSE(dialog.fullView());
    expectBoxAroundTrip();
    // The reduced view's opacity is TransparencyAlpha(30) / 255, checked within 1e-3.
    EXPECT_NEAR(dialog.windowOpacity(), rovan::TransparencyAlpha(30) / 255.0, 1e-3);

    // The figures let the double click through, too.
    doubleClick(trip->geometry().center());
    // A double click on a figure label must reach the dialog and switch it back to the full view.
    EXPECT_TRUE(dialog.fullView());
    EXPECT_EQ(dialog.mask().boundingRect(), full);
    EXPECT_DOUBLE_EQ(dialog.windowOpacity(), 1.0);

    doubleClick(total->geometry().center());
    ASSERT_FALSE(dialog.fullView());
    // Hiding while reduced and then showing must restore the full view, its full mask and full
    // opacity.
    dialog.hide();
    showDialog();
    EXPECT_TRUE(dialog.fullView());
    EXPECT_EQ(dialog.mask().boundingRect(), full);
    EXPECT_DOUBLE_EQ(dialog.windowOpacity(), 1.0);
}

// "9,9" has three characters and "10,0" has four, so the box must widen in the same update. It
// grows to the left, since the figure is right-aligned.
TEST_F(Odometer, ReducedBoxFollowsTheTripFigureInTheSameUpdate) {
    showDialog();
    counters.tripKm = 9.9;
    dialog.showCounters();
    doubleClick(kBackground);
    ASSERT_FALSE(dialog.fullView());
    const QRect narrow = dialog.mask().boundingRect();
    expectBoxAroundTrip();

    counters.tripKm = 10.0;
    dialog.showCounters();
    EXPECT_EQ(trip->text(), figure("10.0"));
    const QRect wide = dialog.mask().boundingRect();
    expectBoxAroundTrip();
    EXPECT_GT(wide.width(), narrow.width());
    EXPECT_EQ(wide.right(), narrow.right());

    // In the full view an update leaves the shape alone.
    doubleClick(trip->geometry().center());
    ASSERT_TRUE(dialog.fullView());
    // In the full view, showCounters leaves the full mask in place even when the figure widens to
    // "100,0".
    counters.tripKm = 100.0;
    dialog.showCounters();
    EXPECT_EQ(dialog.mask().boundingRect(), QRect(1, 1, 783, 300));
}

// Beside the figures: moving and stopped time (h:mm), average and maximum in whole km/h.
// "0" resets them with the trip; "Fahrtenbuch" asks for the journal.
TEST_F(Odometer, TripStatisticsBesideTheFiguresResetWithZero) {
    rovan::TripStatistics statistics;
    dialog.attachStatistics(statistics);
    showDialog();
    const auto figureBeside = [&](const char* caption) {
        const QLabel* captionLabel =
            rovan::test::controlShowing<QLabel>(dialog, QString::fromUtf8(caption));
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (captionLabel && label != captionLabel &&
                label->geometry() == captionLabel->geometry())
                return label->text();
        return QStringLiteral("<none>");
    };
    // 40 min at 90 km/h, 20 min standing; a fix every second.
    std::int64_t ms = 1'750'000'000'000;
    // At 90 km/h one second covers 90 / 3600 = 0.025 km. That makes 2400 moving fixes, then 1200
    // standing ones.
    for (int s = 0; s < 40 * 60; ++s, ms += 1000)
        statistics.fix(ms, 90.0, 0.025);
    for (int s = 0; s < 20 * 60; ++s, ms += 1000)
        statistics.fix(ms, 0.0, 0.0);
    dialog.showStatistics();
    // Times are shown in h:mm, and here the expected moving time reads 0:39, not 0:40.
    EXPECT_EQ(figureBeside("Fahrzeit"), QStringLiteral("0:39"));
    EXPECT_EQ(figureBeside("Standzeit"), QStringLiteral("0:20"));
    EXPECT_EQ(figureBeside("Ø km/h"), QStringLiteral("90"));
    EXPECT_EQ(figureBeside("max km/h"), QStringLiteral("90"));

    click("0");
    // "0" resets the attached statistics to default totals and redraws their labels at once.
    EXPECT_EQ(statistics.totals(), rovan::TripTotals{});
    EXPECT_EQ(figureBeside("Fahrzeit"), QStringLiteral("0:00"));
    EXPECT_EQ(figureBeside("max km/h"), QStringLiteral("0"));

    // The spy counts journalRequested emissions, so one click must give exactly one request.
    QSignalSpy asked(&dialog, &OdometerDialog::journalRequested);
    click("Fahrtenbuch");
    EXPECT_EQ(asked.count(), 1);
}
