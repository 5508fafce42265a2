// The touch menu driven by simulated clicks while its modal loop runs: its buttons and the
// menuChoice they leave, and saving the current position through the real on-screen
// keyboard into a places list in a temporary folder.
#include "dialog_controls.h"
#include "files/line_list.h"
#include "nmea/nav_state.h"
#include "qt_printers.h"
#include "ui/dialogs/keyboard_dialog.h"
#include "ui/dialogs/touch_menu.h"

#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace rovan {
namespace {

const QString kKey = QStringLiteral("475025-110917");

// Public: the table rows below act on the fixture.
class TouchMenuTest : public ::testing::Test {
public:
    void SetUp() override { menu.attachKeyboard(keyboard); }

    void click(const char* caption) { test::clickButton(menu, QString::fromUtf8(caption)); }
    void clickKey(const char* caption) { test::clickButton(keyboard, QString::fromUtf8(caption)); }

    // Opens the menu with `key` and `course` and runs `steps` inside its modal loop. A menu
    // or keyboard still open after a few seconds is closed, so a fault fails the test
    // instead of hanging it.
    int openMenu(const QString& key, const QString& course, std::function<void()> steps) {
        QTimer::singleShot(0, &menu, std::move(steps));
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            ADD_FAILURE() << "still open";
            keyboard.reject();
            menu.reject();
        });
        watchdog.start(10000);
        return menu.open(key, course);
    }

    // "Position\nSpeichern!", then on the keyboard the multi-tap taps of `taps` (the key's
    // caption and count, each committed) and "OK", or "Abbrechen" when `ok` is false.
    void saveTyping(std::vector<std::pair<const char*, int>> taps, bool ok = true) {
        QTimer::singleShot(0, &keyboard, [this, taps, ok] {
            for (auto [key, count] : taps) {
                for (int i = 0; i < count; ++i)
                    clickKey(key);
                keyboard.commitPending();
            }
            clickKey(ok ? "OK" : "Abbrechen");
        });
        click("Position\nSpeichern!");
    }

    QByteArray fileBytes() {
        QFile file(places.filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    LineList places{dir.filePath(QStringLiteral("orte.rvn"))};
    int portSwitchedOn = 0;
    TouchMenu menu{places, [this] { ++portSwitchedOn; }};
    KeyboardDialog keyboard;
};

TEST_F(TouchMenuTest, CreatedAsDesignedAndSwitchesThePortOn) {
    EXPECT_EQ(portSwitchedOn, 1);
    EXPECT_EQ(menu.menuChoice(), 3);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("Menü"));
    EXPECT_EQ(menu.size(), QSize(338, 218));
    const Qt::WindowFlags flags = menu.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    struct Control {
        const char* caption;
        QPoint position;
    };
    const std::vector<Control> controls = {
        {"Zurück", {8, 8}},
        {"Kilometer-\nzähler", {112, 8}},
        {"Position\nSpeichern!", {232, 8}},
        {"Fahrten-\nschreiber", {8, 112}},
        {"Tempomat", {112, 112}},
        {"Multimedia", {232, 112}},
    };
    EXPECT_EQ(menu.findChildren<QPushButton*>().size(), 6);
    for (const Control& c : controls) {
        SCOPED_TRACE(c.caption);
        QPushButton* b = test::controlShowing(menu, QString::fromUtf8(c.caption));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->geometry(), QRect(c.position, QSize(97, 97)));
        EXPECT_EQ(b->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(b->font().pixelSize(), 16); // 12 points at 96 dpi
        EXPECT_TRUE(b->font().bold());
    }
}

// Each button's menuChoice, on one menu opened again and again: every opening starts at 3,
// so the close box after "Tempomat" leaves 3, not 6.
TEST_F(TouchMenuTest, ButtonsCloseTheMenuWithTheirChoice) {
    struct Row {
        const char* legend;
        std::function<void(TouchMenuTest&)> action;
        int choice;
    };
    const std::vector<Row> rows = {
        {"Zurück", [](TouchMenuTest& t) { t.click("Zurück"); }, 3},
        {"Kilometerzähler", [](TouchMenuTest& t) { t.click("Kilometer-\nzähler"); }, 0},
        {"Fahrtenschreiber", [](TouchMenuTest& t) { t.click("Fahrten-\nschreiber"); }, 2},
        {"Tempomat", [](TouchMenuTest& t) { t.click("Tempomat"); }, 6},
        {"close box", [](TouchMenuTest& t) { t.menu.close(); }, 3},
        {"Multimedia", [](TouchMenuTest& t) { t.click("Multimedia"); }, 5},
        {"Escape", [](TouchMenuTest& t) { QTest::keyClick(&t.menu, Qt::Key_Escape); }, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        bool modalWhileOpen = false;
        const int choice = openMenu(kKey, QStringLiteral("90"), [&] {
            modalWhileOpen = menu.isVisible() && QApplication::activeModalWidget() == &menu;
            r.action(*this);
        });
        EXPECT_TRUE(modalWhileOpen);
        EXPECT_EQ(choice, r.choice);
        EXPECT_EQ(menu.menuChoice(), r.choice);
        EXPECT_FALSE(menu.isVisible());
    }
    EXPECT_TRUE(places.isEmpty());
    EXPECT_EQ(portSwitchedOn, 1);
}

TEST_F(TouchMenuTest, CentredOnTheScreen) {
    bool looked = false;
    openMenu(kKey, QStringLiteral("90"), [this, &looked] {
        looked = true;
        const QPoint centre = menu.screen()->availableGeometry().center();
        EXPECT_LE((menu.frameGeometry().center() - centre).manhattanLength(), 1);
        click("Zurück");
    });
    EXPECT_TRUE(looked) << "the menu was never seen open";
}

// Saving: key K, typed text T, course 90 gives the line K=T###90 at the end of the list and
// of the file; the menu stays open until a button or the close box ends it.
TEST_F(TouchMenuTest, SavingAppendsTheEntryAndKeepsTheMenuOpen) {
    ASSERT_TRUE(places.append(QStringLiteral("480000-110000=Anderswo###0")).ok);
    struct Row {
        const char* legend;
        std::function<void(TouchMenuTest&)> close;
        int choice;
    };
    const std::vector<Row> rows = {
        {"then Zurück", [](TouchMenuTest& t) { t.click("Zurück"); }, 3},
        {"then the close box", [](TouchMenuTest& t) { t.menu.close(); }, 4},
        {"then Tempomat", [](TouchMenuTest& t) { t.click("Tempomat"); }, 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        const qsizetype before = places.count();
        bool openAfterSaving = false;
        int choiceAfterSaving = -1;
        const int choice = openMenu(kKey, QStringLiteral("90"), [&] {
            saveTyping({{"8\ntuv", 4}}); // "T"
            openAfterSaving = menu.isVisible();
            choiceAfterSaving = menu.menuChoice();
            r.close(*this);
        });
        EXPECT_TRUE(openAfterSaving);
        EXPECT_EQ(choiceAfterSaving, 4);
        EXPECT_EQ(choice, r.choice);
        ASSERT_EQ(places.count(), before + 1);
        EXPECT_EQ(places.lines().last(), QStringLiteral("475025-110917=T###90"));
        EXPECT_TRUE(fileBytes().endsWith("\r\n475025-110917=T###90\r\n"));
    }
}

TEST_F(TouchMenuTest, NothingStoredWhenCancelledOrEmpty) {
    struct Row {
        const char* legend;
        std::vector<std::pair<const char*, int>> taps;
        bool ok;
    };
    const std::vector<Row> rows = {
        {"cancelled", {{"8\ntuv", 4}}, false},
        {"empty text", {}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        int choiceAfterSaving = -1;
        const int choice = openMenu(kKey, QStringLiteral("90"), [&] {
            saveTyping(r.taps, r.ok);
            choiceAfterSaving = menu.menuChoice();
            menu.close();
        });
        EXPECT_EQ(choiceAfterSaving, 4);
        EXPECT_EQ(choice, 4);
        EXPECT_TRUE(places.isEmpty());
        EXPECT_FALSE(QFile::exists(places.filePath()));
    }
}

// Two names saved in one opening, both under the key and course of that opening.
TEST_F(TouchMenuTest, SavingTwiceAddsTwoLines) {
    openMenu(kKey, QStringLiteral("12,5"), [this] {
        saveTyping({{"8\ntuv", 4}});                // "T"
        saveTyping({{"2\nabc", 1}, {"2\nabc", 2}}); // "ab"
        click("Zurück");
    });
    const QStringList expected = {QStringLiteral("475025-110917=T###12,5"),
                                  QStringLiteral("475025-110917=ab###12,5")};
    EXPECT_EQ(places.lines(), expected);
}

// Fixes keep arriving while the keyboard is open; the place is stored under the key and
// course the menu was opened with.
TEST_F(TouchMenuTest, KeyAndCourseFrozenAtOpening) {
    NavState nav;
    nav.latDegrees = 47;
    nav.latMinutes = 30;
    nav.latSeconds = 15;
    nav.lonDegrees = 11;
    nav.lonMinutes = 5;
    nav.lonSeconds = 50;
    nav.courseDeg = 12.5;
    const MenuInputs atOpening = menuInputs(nav, ",");
    openMenu(atOpening.key, atOpening.courseText, [&] {
        QTimer::singleShot(0, &keyboard, [&] {
            // A fix while the keyboard is open: the car has moved on.
            nav.latMinutes = 31;
            nav.courseDeg = 200;
            clickKey("8\ntuv");
            keyboard.commitPending();
            clickKey("OK");
        });
        click("Position\nSpeichern!");
        EXPECT_EQ(menu.key(), QStringLiteral("475025-110917"));
        EXPECT_EQ(menu.courseText(), QStringLiteral("12,5"));
        click("Zurück");
    });
    EXPECT_EQ(places.lines(), QStringList{QStringLiteral("475025-110917=t###12,5")});
    EXPECT_NE(menuInputs(nav, ",").key, atOpening.key);
}

TEST_F(TouchMenuTest, ReportsAPlacesFileThatCannotBeWritten) {
    LineList unwritable(dir.filePath(QStringLiteral("fehlt/orte.rvn")));
    TouchMenu lost(unwritable, {});
    lost.attachKeyboard(keyboard);
    QSignalSpy failures(&lost, &TouchMenu::placesWriteFailed);
    QTimer::singleShot(0, &keyboard, [this] {
        clickKey("8\ntuv");
        keyboard.commitPending();
        clickKey("OK");
    });
    lost.savePosition();
    EXPECT_EQ(unwritable.lines(), QStringList{QStringLiteral("=t###")});
    ASSERT_EQ(failures.count(), 1);
    EXPECT_FALSE(failures.at(0).at(0).toString().isEmpty());
}

TEST(MenuInputs, KeyAndCourseText) {
    struct Row {
        const char* legend;
        NavState nav;
        const char* separator;
        const char* key;
        const char* course;
    };
    NavState moving;
    moving.latDegrees = 47;
    moving.latMinutes = 30;
    moving.latSeconds = 15;
    moving.lonDegrees = 11;
    moving.lonMinutes = 5;
    moving.lonSeconds = 50;
    moving.courseDeg = 12.5;
    NavState east = moving;
    east.courseDeg = 90;
    NavState fine = moving;
    fine.courseDeg = 359.123456789;
    const std::vector<Row> rows = {
        {"no fix", NavState{}, ",", "0-0", "0"},
        {"German locale", moving, ",", "475025-110917", "12,5"},
        {"English locale", moving, ".", "475025-110917", "12.5"},
        {"whole degrees", east, ",", "475025-110917", "90"},
        {"all digits", fine, ",", "475025-110917", "359,123456789"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        const MenuInputs inputs = menuInputs(r.nav, r.separator);
        EXPECT_EQ(inputs.key, QString::fromUtf8(r.key));
        EXPECT_EQ(inputs.courseText, QString::fromUtf8(r.course));
    }
}

} // namespace
} // namespace rovan
