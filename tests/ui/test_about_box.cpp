/*
 * Checks the frameless about box: its window shape as a union of ellipses, its fixed layout and
 * colours, and its fade in and out. The fade is advanced here by calling fadeStep directly, or by
 * the box's own timer where a test waits. The quitEnabledChanged signal must report false when a
 * showing starts and true once the box is hidden, however it was hidden. The font the box writes
 * into its data folder must exist exactly as long as the box and be removed afterwards. The
 * version message box is checked from inside its own modal loop.
 */
#include "dialog_controls.h"
#include "qt_printers.h"
#include "ui/about_font.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/version_message_box.h"
#include "ui/transparency_alpha.h"
#include "ui/version_message.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using rovan::AboutBox;
using rovan::AboutFont;

namespace {

// Uses EXPECT rather than ASSERT so the function still returns; a failed open yields empty bytes,
// which then fail the comparison.
QByteArray bundledFont() {
    QFile resource(QString::fromLatin1(AboutFont::kResource));
    EXPECT_TRUE(resource.open(QIODevice::ReadOnly));
    return resource.readAll();
}

// An empty array for a missing file, so a removed or unwritten font never equals the bundled
// bytes.
QByteArray fileContents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Maps a transparency percentage through TransparencyAlpha onto the 0 to 1 scale of windowOpacity.
// The fade tests expect opacityOf(0) to be fully opaque.
double opacityOf(int transparency) {
    return rovan::TransparencyAlpha(transparency) / 255.0;
}

TEST(AboutBoxShape, UnionOfFiveEllipses) {
    const QRegion shape = rovan::aboutBoxShape();
    // QRect from two points includes both corners, so the shape spans 220 by 57 pixels.
    EXPECT_EQ(shape.boundingRect(), QRect(QPoint(10, 33), QPoint(229, 89)));
    struct Case {
        QPoint point;
        bool inside;
    };
    const Case cases[] = {
        {{60, 55}, true},   // centre of the left ellipse
        {{155, 51}, true},  // centre of the top ellipse
        {{160, 70}, true},  // lower right
        {{12, 55}, true},   // near the left tip
        {{20, 40}, false},  // above the left ellipse's curve
        {{5, 55}, false},   // left of everything
        {{120, 20}, false}, // above
        {{50, 85}, false},  // below the left part
        {{235, 60}, false}, // right of everything
        {{0, 0}, false},    {{239, 110}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shape.contains(c.point), c.inside) << ::testing::PrintToString(c.point);
    }
}

// Members are built in declaration order: the folder, then the box given its path, then the spy.
// The spy therefore exists before any showBox call and records every change of "&Beenden".
class AboutBoxTest : public ::testing::Test {
protected:
    QTemporaryDir dataDir;
    std::unique_ptr<AboutBox> box = std::make_unique<AboutBox>(dataDir.path());
    QSignalSpy beenden{box.get(), &AboutBox::quitEnabledChanged};

    // Runs after the members are built, so the box has already been handed the folder's path by
    // the time validity is checked.
    void SetUp() override { ASSERT_TRUE(dataDir.isValid()); }
    QString fontPath() const {
        return QDir(dataDir.path()).filePath(QStringLiteral("omk-font.ttf"));
    }
    // The fade steps the box's timer makes, without waiting for them.
    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            // Without an event loop running between these calls, only they advance the fade, which
            // keeps the expected opacities exact.
            box->fadeStep();
        }
    }
    // The enabled states reported for "&Beenden", in order.
    QList<bool> beendenStates() const {
        QList<bool> states;
        // Each spy entry is one emission, and its first argument is the enabled state.
        for (const QList<QVariant>& call : beenden) {
            states.append(call.at(0).toBool());
        }
        return states;
    }
};

TEST_F(AboutBoxTest, LooksAsDesigned) {
    EXPECT_FALSE(box->isVisible()); // hidden until the main window shows it
    EXPECT_EQ(box->size(), QSize(240, 111));
    EXPECT_EQ(box->mask(), rovan::aboutBoxShape());
    const Qt::WindowFlags flags = box->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    // The window type bits alone must be Tool; the other flags are tested separately above.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(box->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(box->palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_EQ(box->windowOpacity(), 0.0);

    // Found by the text it shows, so a changed caption fails here rather than matching a different
    // label.
    QLabel* name = rovan::test::controlShowing<QLabel>(*box, QStringLiteral("omk-service"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->pos(), QPoint(24, 32));
    EXPECT_EQ(name->font().family(), box->aboutFont().family()); // the bundled font
    EXPECT_EQ(name->font().pixelSize(), 32);
    EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    QLabel* address = rovan::test::controlShowing<QLabel>(*box, rovan::makerShortAddress());
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->pos(), QPoint(123, 65));
    EXPECT_EQ(address->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(address->font().pixelSize(), 16);
    EXPECT_TRUE(address->font().bold());
    // Neither text is cut: each label is as wide as its text and inside the window.
    for (QLabel* text : {name, address}) {
        EXPECT_GE(text->width(), text->sizeHint().width()) << text->text().toStdString();
        EXPECT_LT(text->geometry().right(), 240) << text->text().toStdString();
    }
}

TEST_F(AboutBoxTest, FadesInAndOutThenHides) {
    box->showBox();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowOpacity(), 0.0); // fully transparent at first
    // Showing disables "&Beenden" once, before any tick.
    EXPECT_EQ(beendenStates(), QList<bool>{false});

    for (int tick = 1; tick <= 50; ++tick) {
        ticks(1);
        // Tick t of the fade-in leaves 100 - 2t % transparency. Tick 50 reaches 0, which is
        // checked next as an opacity of exactly 1.
        ASSERT_DOUBLE_EQ(box->windowOpacity(), opacityOf(100 - 2 * tick)) << tick;
    }
    EXPECT_EQ(box->windowOpacity(), 1.0); // opaque after 2.5 s
    for (int tick = 1; tick <= 50; ++tick) {
        ticks(1);
        ASSERT_DOUBLE_EQ(box->windowOpacity(), opacityOf(2 * tick)) << tick;
    }
    EXPECT_EQ(box->windowOpacity(), 0.0);
    // After the fade-out the box is still shown at zero opacity, and "&Beenden" stays disabled
    // until the next tick.
    EXPECT_TRUE(box->isVisible()); // invisible, but still there for one more tick
    EXPECT_EQ(beendenStates(), QList<bool>{false});

    ticks(1);
    EXPECT_FALSE(box->isVisible());
    // That tick hides the box and only then re-enables "&Beenden".
    EXPECT_EQ(beendenStates(), (QList<bool>{false, true}));
}

// Its own timer runs the fade: shown and left alone, the box comes up and goes again.
TEST_F(AboutBoxTest, FadesByItself) {
    box->showBox();
    double mostOpaque = 0.0;
    // Real timers are used, with up to 20 s allowed. Recording the highest opacity seen shows that
    // the fade actually came up, not just that the box went away.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            mostOpaque = std::max(mostOpaque, box->windowOpacity());
            return !box->isVisible();
        },
        20000));
    EXPECT_GT(mostOpaque, 0.5);
    EXPECT_EQ(box->windowOpacity(), 0.0);
    EXPECT_EQ(beendenStates(), (QList<bool>{false, true}));
}

TEST_F(AboutBoxTest, ShowingAgainWhileOnScreenDoesNotRestart) {
    box->showBox();
    ticks(10);
    box->showBox();
    // After ten ticks, 80 = 100 - 2 × 10 left. A second showBox neither resets this count nor
    // emits another false.
    EXPECT_EQ(box->fade().fadeInLeft(), 80);
    EXPECT_EQ(beendenStates(), QList<bool>{false});
    ticks(rovan::AboutFade::kTicksPerShowing - 10);
    EXPECT_FALSE(box->isVisible());

    // The next showing starts from the beginning.
    box->showBox();
    // Once hidden, a new showing starts the fade from 100 and disables "&Beenden" again.
    EXPECT_EQ(box->fade().fadeInLeft(), 100);
    EXPECT_EQ(box->windowOpacity(), 0.0);
    EXPECT_EQ(beendenStates(), (QList<bool>{false, true, false}));
}

TEST_F(AboutBoxTest, CentredOnTheScreen) {
    box->showBox();
    const QPoint centre = box->screen()->availableGeometry().center();
    // A pixel of tolerance allows for integer rounding of the centres, since the box's height of
    // 111 is odd.
    EXPECT_LE((box->geometry().center() - centre).manhattanLength(), 1)
        << ::testing::PrintToString(box->geometry());
}

TEST_F(AboutBoxTest, HidingFromOutsideEnablesBeenden) {
    box->showBox();
    ticks(3);
    // Hiding from outside re-enables "&Beenden" straight away, without waiting for the fade.
    box->hide();
    EXPECT_EQ(beendenStates(), (QList<bool>{false, true}));
    // The fade stops with the box: neither its timer nor a tick that was already due
    // changes anything.
    QTest::qWait(3 * rovan::AboutFade::kTickMs);
    ticks(1);
    EXPECT_FALSE(box->isVisible());
    // Three ticks left 94. Neither the timer during the wait nor a direct fadeStep afterwards
    // moved it, so a hidden box ignores both.
    EXPECT_EQ(box->fade().fadeInLeft(), 94);
    EXPECT_EQ(beendenStates(), (QList<bool>{false, true}));
}

TEST_F(AboutBoxTest, FontFileLivesAsLongAsTheBox) {
    EXPECT_TRUE(box->aboutFont().installed());
    EXPECT_FALSE(box->aboutFont().family().isEmpty());
    EXPECT_EQ(box->aboutFont().filePath(), fontPath());
    const QByteArray bundled = bundledFont();
    EXPECT_GT(bundled.size(), 10000);
    EXPECT_EQ(fileContents(fontPath()), bundled);
    const int id = box->aboutFont().id();
    // The written font is registered with the application font database under exactly the one
    // family the box reports.
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList{box->aboutFont().family()});

    // Destroying the box removes the file and unregisters the font, so the id then names no
    // families.
    box.reset(); // program end
    EXPECT_FALSE(QFile::exists(fontPath()));
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).isEmpty());
}

TEST(AboutFontFile, ReplacesAStaleFile) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("omk-font.ttf"));
    {
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // A file with the same name but different contents, as a previous run could leave behind.
        stale.write("half a font");
    }
    {
        const AboutFont font(dir.path());
        EXPECT_TRUE(font.installed());
        // The stale bytes are overwritten with the bundled font, and the file is removed again
        // when the AboutFont goes out of scope.
        EXPECT_EQ(fileContents(path), bundledFont());
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(AboutFontFile, UnwritableFolderFallsBackQuietly) {
    QTemporaryDir dir;
    const QString notAFolder = QDir(dir.path()).filePath(QStringLiteral("plain-file"));
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // This folder lies under a plain file, so it cannot be created. The box must still be built,
    // with the name label present and no font installed or written.
    const QString folder = QDir(notAFolder).filePath(QStringLiteral("data"));
    AboutBox box(folder);
    EXPECT_FALSE(box.aboutFont().installed());
    EXPECT_TRUE(box.aboutFont().family().isEmpty());
    EXPECT_NE(rovan::test::controlShowing<QLabel>(box, QStringLiteral("omk-service")), nullptr);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("omk-font.ttf"))));
}

TEST(VersionMessageBox, ShowsTenLinesWithOneOkButton) {
    bool seen = false;
    // showVersionMessage blocks in its modal loop, so the checks are queued to run inside it. The
    // Ok click ends the loop, and any other modal window is closed so the test cannot hang.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box";
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
            return;
        }
        seen = true;
        const QStringList lines = box->text().split(QLatin1Char('\n'));
        // The message separates its lines with carriage returns, while the box is expected to show
        // the same ten lines separated by line feeds.
        EXPECT_EQ(lines, rovan::versionMessage().split(QChar(13)));
        EXPECT_EQ(lines.size(), 10);
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    rovan::showVersionMessage(nullptr);
    EXPECT_TRUE(seen);
}

} // namespace
