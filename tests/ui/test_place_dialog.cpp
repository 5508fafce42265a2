// The current-position dialog over a sequence of fixes: when it shows, what it shows, when
// it can be closed, and what "Löschen!" deletes. Real places list in a temporary folder,
// simulated clicks on the offscreen platform.
#include "dialog_controls.h"
#include "files/line_list.h"
#include "nmea/nav_state.h"
#include "qt_printers.h"
#include "ui/dialogs/place_dialog.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace rovan {
namespace {

const QString kGarage = QStringLiteral("475025-110917");
const QString kElsewhere = QStringLiteral("480000-110000");
const QString kNoFix = QStringLiteral("0-0");

// Members are built in declaration order: dir before places (whose path lies in dir), places and
// nav before dialog, and dialog before watch and before the lookups of its label and buttons.
// Reordering them would hand a member something not yet built.
class PositionDialog : public ::testing::Test {
protected:
    // A missing control stops every test here rather than crashing at the first dereference, for
    // instance when the text on a button changes.
    void SetUp() override {
        ASSERT_NE(name, nullptr);
        ASSERT_NE(closeButton, nullptr);
        ASSERT_NE(deleteButton, nullptr);
    }

    // Replaces the whole list and writes it to the file; each test starts from the lines it stores
    // here.
    void store(const QStringList& lines) { ASSERT_TRUE(places.setLines(lines).ok); }
    // Hands nav to the watch as an incoming RMC fix would, so the dialog reacts exactly as in the
    // program; some tests check the returned outcome.
    PlaceLookup fix(const QString& key) {
        nav.positionKey = key.toStdString();
        return watch.rmcHandled(nav);
    }
    // Reads the file through a fresh LineList, so the check sees what reached the disk and not the
    // in-memory list of places.
    QStringList fileLines() {
        LineList onDisk(places.filePath());
        onDisk.load();
        return onDisk.lines();
    }

    QTemporaryDir dir;
    LineList places{dir.filePath(QStringLiteral("orte.rvn"))};
    NavState nav;
    PlaceDialog dialog{places, nav};
    PlaceWatch watch{places, dialog};
    // The place's name: the one text of the dialog.
    QLabel* name = dialog.findChild<QLabel*>();
    QPushButton* closeButton = test::controlShowing(dialog, QStringLiteral("Schließen"));
    QPushButton* deleteButton = test::controlShowing(dialog, QStringLiteral("Löschen!"));
};

TEST_F(PositionDialog, ControlsAsDesigned) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Aktuelle Position"));
    EXPECT_EQ(dialog.size(), QSize(384, 160));
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    // None of these title-bar boxes may appear; leaving goes through the dialog's own controls,
    // whose rules the later tests check.
    for (Qt::WindowType box : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                               Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(box)) << box;
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // The dialog is not activated when shown, so a fix arriving while driving takes no focus from
    // the main window.
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(dialog.isModal());
    EXPECT_FALSE(dialog.isVisible());

    // A sunken frame around the name.
    EXPECT_EQ(dialog.findChildren<QLabel*>().size(), 1);
    QList<QRect> frames;
    // QLabel derives from QFrame, so labels are skipped to leave only the sunken frame.
    for (const QFrame* frame : dialog.findChildren<QFrame*>()) {
        if (qobject_cast<const QLabel*>(frame) == nullptr)
            frames.append(frame->geometry());
    }
    EXPECT_EQ(frames, QList<QRect>{QRect(8, 8, 369, 65)});

    // The label sits 8 px inside the frame on every side: frame right 8+369=377 against
    // 16+353=369, bottom 8+65=73 against 16+49=65.
    EXPECT_EQ(name->geometry(), QRect(16, 16, 353, 49));
    EXPECT_EQ(name->alignment(), Qt::AlignCenter);
    EXPECT_EQ(name->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(name->font().pixelSize(), 27);
    EXPECT_TRUE(name->font().bold());
    // With plain text, a stored name containing markup shows as typed.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);

    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 2);
    EXPECT_EQ(closeButton->geometry(), QRect(8, 80, 81, 73));
    EXPECT_EQ(closeButton->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(closeButton->font().pixelSize(), 16);
    EXPECT_TRUE(closeButton->font().bold());
    EXPECT_FALSE(closeButton->isEnabled());

    EXPECT_EQ(deleteButton->geometry(), QRect(304, 80, 75, 73));
    EXPECT_TRUE(deleteButton->isEnabled());
    // Enter pressed for another window must never delete a place.
    EXPECT_FALSE(closeButton->autoDefault() || closeButton->isDefault());
    EXPECT_FALSE(deleteButton->autoDefault() || deleteButton->isDefault());
}

// "Schließen" is usable only after a fix off every stored place; a lost fix changes nothing.
TEST_F(PositionDialog, CloseButtonOverASequenceOfFixes) {
    // The list mixes a line without a key with a place, so the lookup has to pass over "Notiz".
    store({QStringLiteral("Notiz"), QStringLiteral("475025-110917=Garage###90")});
    struct Step {
        const char* legend;
        QString key;
        bool click; // "Schließen" clicked before the fix
        bool shown;
        bool closeEnabled;
        const char* matched;
    };
    // matchedPlaceKey keeps the last place reached after the car leaves it. The click in the
    // fourth step does nothing because "Schließen" is disabled. Only the click in the eighth step
    // closes, and a later off-place fix does not reopen the dialog.
    const std::vector<Step> steps = {
        {"no fix yet", kNoFix, false, false, false, ""},
        {"off place", kElsewhere, false, false, true, ""},
        {"on place", kGarage, false, true, false, "475025-110917"},
        {"close clicked while on place", kGarage, true, true, false, "475025-110917"},
        {"fix lost", kNoFix, false, true, false, "475025-110917"},
        {"on place again", kGarage, false, true, false, "475025-110917"},
        {"off place: close usable", kElsewhere, false, true, true, "475025-110917"},
        {"closed, still off place", kElsewhere, true, false, true, "475025-110917"},
        {"back on place", kGarage, false, true, false, "475025-110917"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.legend);
        // The click comes before the fix, so the fix sees the state the click left.
        if (s.click)
            QTest::mouseClick(closeButton, Qt::LeftButton);
        fix(s.key);
        EXPECT_EQ(dialog.isVisible(), s.shown);
        EXPECT_EQ(closeButton->isEnabled(), s.closeEnabled);
        EXPECT_EQ(nav.matchedPlaceKey, s.matched);
        if (s.shown) {
            EXPECT_EQ(name->text(), QStringLiteral("Garage"));
        }
    }
}

TEST_F(PositionDialog, EmptyListLeavesTheDialogAsItIs) {
    store({QStringLiteral("475025-110917=Garage###90")});
    fix(kGarage);
    ASSERT_TRUE(dialog.isVisible());
    // With no stored lines at all, every key, even the one just shown, leaves the dialog and its
    // button untouched.
    store({});
    for (const QString& key : {kElsewhere, kGarage, kNoFix}) {
        EXPECT_EQ(fix(key).outcome, PlaceOutcome::Untouched);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(closeButton->isEnabled());
        EXPECT_EQ(name->text(), QStringLiteral("Garage"));
    }
}

TEST_F(PositionDialog, ShowsTheNameOfThePlaceReached) {
    store({QStringLiteral("475025-110917=Garage###90"),
           QStringLiteral("475025-110918=Von Hand ohne Kurs")});
    fix(kGarage);
    EXPECT_EQ(name->text(), QStringLiteral("Garage"));
    // A line without the "###" part still counts as a place: the dialog stays open and the matched
    // key moves on, but the name shown is empty.
    fix(QStringLiteral("475025-110918"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(name->text(), QString());
    EXPECT_EQ(nav.matchedPlaceKey, "475025-110918");
}

// Saved twice at one spot: "Löschen!" removes the first line, the next fix shows the second;
// deleting that one too, the spot is no place any more and the dialog stays closed.
TEST_F(PositionDialog, DeleteRemovesTheFirstOfTwoAndTheNextFixShowsTheSecond) {
    // Two lines share kGarage with another place between them; the lookup takes the first in file
    // order.
    store({QStringLiteral("475025-110917=Erster###90"),
           QStringLiteral("480000-110000=Anderswo###0"),
           QStringLiteral("475025-110917=Zweiter###91")});
    fix(kGarage);
    ASSERT_EQ(name->text(), QStringLiteral("Erster"));

    // Only the first line with the matched key goes, the others keep their order, and the file is
    // rewritten along with the list.
    QTest::mouseClick(deleteButton, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    const QStringList afterFirst = {QStringLiteral("480000-110000=Anderswo###0"),
                                    QStringLiteral("475025-110917=Zweiter###91")};
    EXPECT_EQ(places.lines(), afterFirst);
    EXPECT_EQ(fileLines(), afterFirst);

    fix(kGarage);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(name->text(), QStringLiteral("Zweiter"));
    // Reaching the second line is a new arrival, so "Schließen" is disabled again.
    EXPECT_FALSE(closeButton->isEnabled());

    QTest::mouseClick(deleteButton, Qt::LeftButton);
    EXPECT_EQ(fileLines(), QStringList{QStringLiteral("480000-110000=Anderswo###0")});
    // With no line left for the key, the fix is NotStored: the dialog stays closed and "Schließen"
    // is enabled.
    EXPECT_EQ(fix(kGarage).outcome, PlaceOutcome::NotStored);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(closeButton->isEnabled());
}

// The key is compared as the lookup compares it, letter case ignored.
TEST_F(PositionDialog, DeleteFindsTheKeyRegardlessOfLetterCase) {
    // The stored key and the fix differ only in letter case, yet "Löschen!" still finds the line;
    // "x=y" stays.
    store({QStringLiteral("ab-CD=Buchstaben###0"), QStringLiteral("x=y")});
    fix(QStringLiteral("AB-cd"));
    ASSERT_TRUE(dialog.isVisible());
    QTest::mouseClick(deleteButton, Qt::LeftButton);
    EXPECT_EQ(places.lines(), QStringList{QStringLiteral("x=y")});
}

TEST_F(PositionDialog, DeleteWithoutALineOfThatKeyOnlyCloses) {
    store({QStringLiteral("475025-110917=Garage###90")});
    fix(kGarage);
    // The list is replaced after the dialog opened, so no line holds the key shown when "Löschen!"
    // is clicked.
    const QStringList other = {QStringLiteral("480000-110000=Anderswo###0")};
    store(other);
    QSignalSpy failures(&dialog, &PlaceDialog::placesWriteFailed);
    QTest::mouseClick(deleteButton, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(places.lines(), other);
    EXPECT_EQ(failures.count(), 0);
}

TEST_F(PositionDialog, DeleteReportsAFileThatCannotBeWritten) {
    // The folder "fehlt" is never created, so every write of this list fails.
    LineList unwritable(dir.filePath(QStringLiteral("fehlt/orte.rvn")));
    PlaceDialog lost(unwritable, nav);
    PlaceWatch lostWatch(unwritable, lost);
    // The failed write still leaves the line in memory, which is why the fix below finds the place
    // and opens the dialog.
    EXPECT_FALSE(unwritable.setLines({QStringLiteral("475025-110917=Garage###90")}).ok);
    nav.positionKey = kGarage.toStdString();
    lostWatch.rmcHandled(nav);
    ASSERT_TRUE(lost.isVisible());

    QSignalSpy failures(&lost, &PlaceDialog::placesWriteFailed);
    // deletePlace removes the line in memory, reports the failed write once with a nonempty
    // reason, and closes all the same.
    lost.deletePlace();
    ASSERT_EQ(failures.count(), 1);
    EXPECT_FALSE(failures.at(0).at(0).toString().isEmpty());
    EXPECT_TRUE(unwritable.isEmpty());
    EXPECT_FALSE(lost.isVisible());
}

// Escape and the window manager's close request are no way around a disabled "Schließen".
TEST_F(PositionDialog, EscapeAndCloseRequestFollowTheCloseButton) {
    store({QStringLiteral("475025-110917=Garage###90")});
    fix(kGarage);
    // While "Schließen" is disabled, neither Escape nor a close request hides the dialog, and
    // close() reports the refusal.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());

    fix(kElsewhere);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // Arriving and then leaving again enables "Schließen", so close() succeeds this time.
    fix(kGarage);
    fix(kElsewhere);
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(dialog.isVisible());
    // Neither way of closing deletes a place.
    EXPECT_EQ(places.count(), 1);
}

// Centred at its first showing; afterwards it comes back where the driver put it.
TEST_F(PositionDialog, CentredOnceThenKeptWhereMoved) {
    store({QStringLiteral("475025-110917=Garage###90")});
    fix(kGarage);
    // Waits until the window is exposed, so that frameGeometry reflects where it actually appears;
    // one pixel is allowed for integer rounding of the two centres.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint screenCentre = dialog.screen()->availableGeometry().center();
    EXPECT_LE((dialog.frameGeometry().center() - screenCentre).manhattanLength(), 1);

    // The move, the deletion that hides the dialog and the re-store all come before the next
    // showing, which must keep the spot at 10,20 and not centre again.
    dialog.move(10, 20);
    QTest::mouseClick(deleteButton, Qt::LeftButton);
    store({QStringLiteral("475025-110917=Garage###90")});
    fix(kGarage);
    EXPECT_EQ(dialog.pos(), QPoint(10, 20));
}

} // namespace
} // namespace rovan
